// The picture file's bytes: writing a collection out and checking every length and value
// on the way back in, so that only complete pictures reach the replay.
#include <algorithm>

#include "document/PictureFile.h"

namespace pelluma {
namespace {

void PutWord(std::vector<std::uint8_t>& out, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::int16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

PictureReadResult Refuse(PictureFault fault, std::string reason) { return {fault, std::move(reason)}; }

std::string RecordName(int index, int count) {
  return "record " + std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace

std::vector<std::uint8_t> SerializePicture(const PictureDocument& picture) {
  std::vector<std::uint8_t> out;
  out.reserve(PictureFileSize(picture.Count()));
  PutWord(out, PictureType);
  PutWord(out, static_cast<std::int16_t>(picture.Count()));
  PutWord(out, static_cast<std::int16_t>(picture.Capacity()));
  PutWord(out, static_cast<std::int16_t>(picture.GrowthStep()));
  picture.ForEach([&](const StrokeRecord& r) {
    PutWord(out, StrokeRecordType);
    out.insert(out.end(),
               {r.Paint.Dilution, r.Paint.Red, r.Paint.Green, r.Paint.Blue, r.Paint.BrushSize, r.SecondSize});
    for (const PointEntry& p : r.Points) {
      PutWord(out, p.x);
      PutWord(out, p.y);
    }
  });
  return out;
}

PictureReadResult ParsePicture(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const std::string length = "the file is " + std::to_string(size) + " bytes long";
  if (size >= 2 && WordAt(bytes, 0) != PictureType)
    return Refuse(PictureFault::NotAPicture, "The file is not a picture: it begins with type number " +
                                                 std::to_string(WordAt(bytes, 0)) + " where 50 was expected.");
  if (size < PictureHeaderSize)
    return Refuse(PictureFault::Truncated,
                  "The file is too short for a picture: " + length + ", and the picture header alone takes 8 bytes.");
  const int count = WordAt(bytes, 2);
  const int capacity = WordAt(bytes, 4);
  const int growthStep = WordAt(bytes, 6);
  if (count < 0 || count > LargestPictureCapacity)
    return Refuse(PictureFault::BadCount,
                  "The picture claims " + std::to_string(count) + " records; a picture holds from 0 to 16380.");
  if (growthStep < 1)
    return Refuse(PictureFault::BadGrowthStep,
                  "The picture's growth step is " + std::to_string(growthStep) + "; it must be at least 1.");

  auto picture = std::make_unique<PictureDocument>(std::max(capacity, count), growthStep);
  for (int i = 0; i < count; ++i) {
    const std::size_t at = PictureFileSize(i);
    if (size >= at + 2 && WordAt(bytes, at) != StrokeRecordType)
      return Refuse(PictureFault::BadItemType, "The picture is damaged: " + RecordName(i, count) + " has type number " +
                                                   std::to_string(WordAt(bytes, at)) + " where 200 was expected.");
    if (size < at + StrokeItemSize)
      return Refuse(PictureFault::Truncated, "The picture is cut short: " + length + ", and it ends inside " +
                                                 RecordName(i, count) + " (" + std::to_string(PictureFileSize(count)) +
                                                 " bytes are needed).");
    const StrokePaint paint{bytes[at + 2], bytes[at + 3], bytes[at + 4], bytes[at + 5], bytes[at + 6]};
    PointBlock points;
    for (std::size_t k = 0; k < points.size(); ++k)
      points[k] = {WordAt(bytes, at + 8 + 4 * k), WordAt(bytes, at + 10 + 4 * k)};
    picture->Append(std::make_unique<StrokeRecord>(paint, bytes[at + 7], points));
  }
  return picture;
}

}  // namespace pelluma
