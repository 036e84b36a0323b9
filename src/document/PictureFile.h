// The picture file (".qfo"): the collection as an object stream, little-endian, with an
// 8-byte collection header and one 8192-byte item per record. No header text, version or sum.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/PictureDocument.h"
#include "files/Status.h"

namespace pelluma {

inline constexpr std::int16_t PictureType = 50;
inline constexpr std::int16_t StrokeRecordType = 200;
inline constexpr std::size_t PictureHeaderSize = 8;
inline constexpr std::size_t StrokeItemSize = 8 + 4 * PointBufferSize;  // 8192

constexpr std::size_t PictureFileSize(int count) {
  return PictureHeaderSize + StrokeItemSize * static_cast<std::size_t>(count);
}

enum class PictureFault {
  None,
  CannotOpen,
  CannotRead,     // a read error, or too little memory for the picture
  Truncated,      // shorter than its header or than its count of items promises
  NotAPicture,    // the first type number is not 50
  BadCount,       // below 0 or above 16380
  BadGrowthStep,  // below 1
  BadItemType,    // an item whose type number is not 200, the empty item 0 included
  Cancelled,      // stopped by its caller before the end
};

// The picture reader's result: a complete picture, or the reason (a plain-English sentence fit
// for a message box) and which fault refused the file.
class [[nodiscard]] PictureReadResult : public ExpectedWithFault<std::unique_ptr<PictureDocument>, PictureFault> {
 public:
  using ExpectedWithFault::ExpectedWithFault;
};

std::vector<std::uint8_t> SerializePicture(const PictureDocument& picture);
// The same bytes handed to `put` in order, in parts of about `part` bytes (whole items), so that
// they need not all be held at once; the first failure `put` gives ends it.
Status SerializePicture(const PictureDocument& picture, std::size_t part,
                        const std::function<Status(std::span<const std::uint8_t>)>& put);
// Bytes after the last item are ignored.
PictureReadResult ParsePicture(std::span<const std::uint8_t> bytes);

// ParsePicture for a file read part by part, so that its bytes need not all be held at once:
// Take() is handed the bytes in order, in parts of any size, and says false once they are
// refused (the rest need not be read); Finish() then gives what ParsePicture gives for all of
// them together.
class PictureDecoder {
 public:
  bool Take(std::span<const std::uint8_t> part);
  PictureReadResult Finish();
  // Every item the header promised has come.
  bool Done() const { return picture_ && picture_->Count() == count_; }

 private:
  void Header(std::span<const std::uint8_t> bytes);
  void Item(std::span<const std::uint8_t> item);
  bool CheckItemType(std::span<const std::uint8_t> item);
  void Refused(PictureReadResult result) { refused_.emplace(std::move(result)); }

  std::vector<std::uint8_t> pending_;  // the start of an item, or of the header, cut by a part's end
  std::size_t size_ = 0;               // the bytes taken
  int count_ = 0;
  std::unique_ptr<PictureDocument> picture_;  // made by the header
  std::optional<PictureReadResult> refused_;
};

// Replaces the file as a whole or not at all; the old file survives any failure.
Status WritePicture(const PictureDocument& picture, const std::filesystem::path& fileName);
// Needs read access only. Refuses anything but a regular file without waiting on it, and a
// picture too big for the memory left, so that the caller keeps what it has. A read on another
// thread may be stopped by setting `cancel`: it then gives up between two parts of the file.
PictureReadResult ReadPicture(const std::filesystem::path& fileName, const std::atomic<bool>* cancel = nullptr);

}  // namespace pelluma
