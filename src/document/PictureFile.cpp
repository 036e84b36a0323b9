// Reading and writing pictures on disk, on top of the byte forms of PictureCodec.cpp.
#include "document/PictureFile.h"

#include "document/FileBytes.h"

namespace pelluma {
namespace {

// The bytes a header promises, so that a file is read no further than its picture goes.
std::size_t PromisedSize(std::span<const std::uint8_t> header) {
  if (header.size() < PictureHeaderSize) return header.size();
  const int count = static_cast<std::int16_t>(header[2] | (header[3] << 8));
  return count >= 0 && count <= LargestPictureCapacity ? PictureFileSize(count) : header.size();
}

}  // namespace

PictureWriteResult WritePicture(const PictureDocument& picture, const std::filesystem::path& fileName) {
  return {WriteFileAtomically(fileName, SerializePicture(picture))};
}

PictureReadResult ReadPicture(const std::filesystem::path& fileName) {
  ReadOnlyFile file(fileName);
  if (!file.OpenError().empty()) return {nullptr, PictureFault::CannotOpen, file.OpenError()};
  std::vector<std::uint8_t> bytes;
  std::string error = file.ReadUpTo(bytes, PictureHeaderSize);
  if (error.empty()) error = file.ReadUpTo(bytes, PromisedSize(bytes));
  if (!error.empty()) return {nullptr, PictureFault::CannotRead, error};
  return ParsePicture(bytes);
}

}  // namespace pelluma
