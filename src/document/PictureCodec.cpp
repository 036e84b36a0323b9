// The picture file's bytes: writing a collection out and checking every length and value
// on the way back in, so that only complete pictures reach the replay.
#include <algorithm>

#include "document/PictureFile.h"

namespace pelluma {
namespace {

// Low byte first. The unsigned copy keeps the bit pattern of negative values: -257 is 0xFEFF and
// goes out as FF FE.
void PutWord(std::vector<std::uint8_t>& out, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The caller makes sure that offset + 1 is inside `bytes`. The cast to 16 bits restores the sign,
// so FF FE gives -257 again, not 65279.
std::int16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

PictureReadResult Refuse(PictureFault fault, std::string reason) { return {fault, std::move(reason)}; }

std::string RecordName(int index, int count) {
  return "record " + std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace

Status SerializePicture(const PictureDocument& picture, std::size_t part,
                        const std::function<Status(std::span<const std::uint8_t>)>& put) {
  std::vector<std::uint8_t> out;
  out.reserve(std::min(PictureFileSize(picture.Count()), part + StrokeItemSize));
  PutWord(out, PictureType);
  // The count and the capacity never exceed 16380, so both fit a signed 16-bit word.
  PutWord(out, static_cast<std::int16_t>(picture.Count()));
  PutWord(out, static_cast<std::int16_t>(picture.Capacity()));
  PutWord(out, static_cast<std::int16_t>(picture.GrowthStep()));
  for (int i = 0; i < picture.Count(); ++i) {
    const StrokeRecord& r = picture.Record(i);
    PutWord(out, StrokeRecordType);
    // With the type word these six bytes make the item's 8-byte head; 2046 points of 4 bytes
    // follow, 8192 bytes in all.
    out.insert(out.end(),
               {r.Paint.Dilution, r.Paint.Red, r.Paint.Green, r.Paint.Blue, r.Paint.BrushSize, r.SecondSize});
    for (const PointEntry& p : r.Points) {
      PutWord(out, p.x);
      PutWord(out, p.y);
    }
    // Checked only after a whole item, so parts end on item borders. With `part` at 1048576, the
    // first one is the header and 128 items, 1048584 bytes, and later full ones are 128 items
    // exactly.
    if (out.size() < part) continue;
    if (Status taken = put(out); !taken.Ok()) return taken;
    out.clear();
  }
  // Hands over the last, shorter part. A picture without records still gives its 8-byte header,
  // and `put` is not called with nothing when the last item filled a part.
  return out.empty() ? Status::Success() : put(out);
}

// With `part` set to the full size, `put` is called just once, at the end. Its status can be
// dropped because this `put` always succeeds.
std::vector<std::uint8_t> SerializePicture(const PictureDocument& picture) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(PictureFileSize(picture.Count()));
  (void)SerializePicture(picture, PictureFileSize(picture.Count()), [&](std::span<const std::uint8_t> part) {
    bytes.insert(bytes.end(), part.begin(), part.end());
    return Status::Success();
  });
  return bytes;
}

bool PictureDecoder::Take(std::span<const std::uint8_t> part) {
  size_ += part.size();
  // An item (or the header) cut by the part's end waits in pending_ for the rest.
  while (!refused_ && !part.empty() && !Done()) {
    // picture_ is set only by an accepted header, so it also tells which piece comes next.
    const std::size_t need = picture_ ? StrokeItemSize : PictureHeaderSize;
    std::span<const std::uint8_t> whole;
    if (pending_.empty() && part.size() >= need) {
      whole = part.first(need);
      part = part.subspan(need);
    } else {
      // Takes no more than completes the piece: with 100 bytes of an item waiting, 8092 are taken,
      // and the rest of the part can then be decoded in place.
      const std::size_t taken = std::min(need - pending_.size(), part.size());
      pending_.insert(pending_.end(), part.begin(), part.begin() + std::ptrdiff_t(taken));
      part = part.subspan(taken);
      if (pending_.size() < need) break;
      whole = pending_;
    }
    // `whole` may be a view of pending_, so pending_ is cleared only after the piece is decoded.
    picture_ ? Item(whole) : Header(whole);
    pending_.clear();
  }
  // An item whose type number has come is judged on it before the rest of it arrives.
  if (!refused_ && picture_ && !Done() && pending_.size() >= 2) CheckItemType(pending_);
  return !refused_;
}

void PictureDecoder::Header(std::span<const std::uint8_t> bytes) {
  if (WordAt(bytes, 0) != PictureType)
    return Refused(Refuse(PictureFault::NotAPicture, "The file is not a picture: it begins with type number " +
                                                         std::to_string(WordAt(bytes, 0)) + " where 50 was expected."));
  count_ = WordAt(bytes, 2);
  const int capacity = WordAt(bytes, 4);
  const int growthStep = WordAt(bytes, 6);
  if (count_ < 0 || count_ > LargestPictureCapacity)
    return Refused(Refuse(PictureFault::BadCount, "The picture claims " + std::to_string(count_) +
                                                      " records; a picture holds from 0 to 16380."));
  if (growthStep < 1)
    return Refused(Refuse(PictureFault::BadGrowthStep,
                          "The picture's growth step is " + std::to_string(growthStep) + "; it must be at least 1."));
  // An odd capacity does not refuse the file: one below the count is raised to it, so -5 with 120
  // records gives 120, and the constructor limits it to 16380.
  picture_ = std::make_unique<PictureDocument>(std::max(capacity, count_), growthStep);
}

bool PictureDecoder::CheckItemType(std::span<const std::uint8_t> item) {
  if (WordAt(item, 0) == StrokeRecordType) return true;
  // The records already appended number the one being judged, as items arrive in order.
  const int i = picture_->Count();
  Refused(Refuse(PictureFault::BadItemType, "The picture is damaged: " + RecordName(i, count_) + " has type number " +
                                                std::to_string(WordAt(item, 0)) + " where 200 was expected."));
  return false;
}

void PictureDecoder::Item(std::span<const std::uint8_t> item) {
  if (!CheckItemType(item)) return;
  const StrokePaint paint{item[2], item[3], item[4], item[5], item[6]};
  PointBlock points;
  // Points start after the 8-byte head: entry 0 has x at 8 and y at 10, and entry 2045 has them at
  // 8188 and 8190, the item's last two words.
  for (std::size_t k = 0; k < points.size(); ++k) points[k] = {WordAt(item, 8 + 4 * k), WordAt(item, 10 + 4 * k)};
  // Append cannot find the picture full here: the header limits count_ to 16380, and Take stops
  // once that many have come.
  picture_->Append(std::make_shared<const StrokeRecord>(paint, item[7], points));
}

// Moves the result out of the decoder, so it is to be called once, after the last Take.
PictureReadResult PictureDecoder::Finish() {
  if (refused_) return std::move(*refused_);
  const std::string length = "the file is " + std::to_string(size_) + " bytes long";
  if (!picture_) {
    // A file of 2 to 7 bytes with the wrong type number is reported as not a picture, rather than
    // as too short. Header gets fewer than 8 bytes here, but it returns at the type check before
    // reading past the first two.
    if (pending_.size() >= 2 && WordAt(pending_, 0) != PictureType) Header(pending_);
    if (refused_) return std::move(*refused_);
    return Refuse(PictureFault::Truncated,
                  "The file is too short for a picture: " + length + ", and the picture header alone takes 8 bytes.");
  }
  if (!Done())
    return Refuse(PictureFault::Truncated, "The picture is cut short: " + length + ", and it ends inside " +
                                               RecordName(picture_->Count(), count_) + " (" +
                                               std::to_string(PictureFileSize(count_)) + " bytes are needed).");
  return std::move(picture_);
}

PictureReadResult ParsePicture(std::span<const std::uint8_t> bytes) {
  PictureDecoder decoder;
  // The answer can be ignored, since Finish reports a refusal itself.
  decoder.Take(bytes);
  return decoder.Finish();
}

}  // namespace pelluma
