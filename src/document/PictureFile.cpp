// Reading and writing pictures on disk, on top of the byte forms of PictureCodec.cpp.
#include "document/PictureFile.h"

#include <new>

#include "files/AtomicWrite.h"
#include "files/ReadOnlyFile.h"

namespace pelluma {
namespace {

// The bytes a header promises, so that a file is read no further than its picture goes.
std::size_t PromisedSize(std::span<const std::uint8_t> header) {
  if (header.size() < PictureHeaderSize) return header.size();
  const int count = static_cast<std::int16_t>(header[2] | (header[3] << 8));
  return count >= 0 && count <= LargestPictureCapacity ? PictureFileSize(count) : header.size();
}

PictureReadResult ReadAndParse(const std::filesystem::path& fileName) {
  ReadOnlyFile file(fileName);
  if (!file.OpenStatus().Ok()) return {nullptr, PictureFault::CannotOpen, file.OpenStatus().Error()};
  std::vector<std::uint8_t> bytes;
  Status read = file.ReadUpTo(bytes, PictureHeaderSize);
  if (read.Ok()) read = file.ReadUpTo(bytes, PromisedSize(bytes));
  if (!read.Ok()) return {nullptr, PictureFault::CannotRead, read.Error()};
  return ParsePicture(bytes);
}

}  // namespace

Status WritePicture(const PictureDocument& picture, const std::filesystem::path& fileName) {
  try {
    return WriteFileAtomically(fileName, SerializePicture(picture));
  } catch (const std::bad_alloc&) {
    return Status::Failure("There is not enough memory to save the picture.");
  }
}

PictureReadResult ReadPicture(const std::filesystem::path& fileName) {
  try {
    return ReadAndParse(fileName);
  } catch (const std::bad_alloc&) {
    // Everything allocated for the new picture is freed on the way out; the caller's stays.
    return {nullptr, PictureFault::CannotRead, "There is not enough memory to open the picture."};
  }
}

}  // namespace pelluma
