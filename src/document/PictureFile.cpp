// Reading and writing pictures on disk, on top of the byte forms of PictureCodec.cpp.
#include "document/PictureFile.h"

#include <algorithm>
#include <new>

#include "files/AtomicWrite.h"
#include "files/ReadOnlyFile.h"

namespace pelluma {
namespace {

// The part of the file read or written at a time: the bytes are decoded as they come and made
// as they go, so that a picture never takes its file's size twice over, and a caller's cancel
// is looked at between parts.
constexpr std::size_t ReadStep = 1024 * 1024;
constexpr std::size_t WriteStep = 1024 * 1024;

// The bytes a header promises, so that a file is read no further than its picture goes.
std::size_t PromisedSize(std::span<const std::uint8_t> header) {
  if (header.size() < PictureHeaderSize) return header.size();
  const int count = static_cast<std::int16_t>(header[2] | (header[3] << 8));
  return count >= 0 && count <= LargestPictureCapacity ? PictureFileSize(count) : header.size();
}

PictureReadResult ReadAndParse(const std::filesystem::path& fileName, const std::atomic<bool>* cancel) {
  ReadOnlyFile file(fileName);
  if (!file.OpenStatus().Ok()) return {PictureFault::CannotOpen, file.OpenStatus().Error()};
  std::vector<std::uint8_t> part;
  Status read = file.ReadUpTo(part, PictureHeaderSize);
  const std::size_t promised = PromisedSize(part);
  const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  PictureDecoder decoder;
  bool going = read.Ok() && decoder.Take(part);
  // Part by part while the file gives more; a part that comes short is the file's end.
  for (std::size_t had = part.size(); going && had < promised && !cancelled();) {
    part.clear();
    read = file.ReadUpTo(part, std::min(ReadStep, promised - had));
    going = read.Ok() && !part.empty() && decoder.Take(part);
    had += part.size();
  }
  if (!read.Ok()) return {PictureFault::CannotRead, read.Error()};
  if (cancelled()) return {PictureFault::Cancelled, "The picture was not read to its end."};
  return decoder.Finish();
}

}  // namespace

Status WritePicture(const PictureDocument& picture, const std::filesystem::path& fileName) {
  try {
    AtomicFileWriter file;
    if (Status opened = file.Open(fileName); !opened.Ok()) return opened;
    const auto append = [&file](std::span<const std::uint8_t> part) { return file.Append(part); };
    if (Status written = SerializePicture(picture, WriteStep, append); !written.Ok()) return written;
    return file.Commit();
  } catch (const std::bad_alloc&) {
    return Status::Failure("There is not enough memory to save the picture.");
  }
}

PictureReadResult ReadPicture(const std::filesystem::path& fileName, const std::atomic<bool>* cancel) {
  try {
    return ReadAndParse(fileName, cancel);
  } catch (const std::bad_alloc&) {
    // Everything allocated for the new picture is freed on the way out; the caller's stays.
    return {PictureFault::CannotRead, "There is not enough memory to open the picture."};
  }
}

}  // namespace pelluma
