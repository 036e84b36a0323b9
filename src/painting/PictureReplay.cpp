#include "painting/PictureReplay.h"

#include "painting/PixelOps.h"

namespace pelluma {
namespace {

MemoMix<MixPaint> RecordMix(PaintMixMemo& memo, const StrokePaint& paint) {
  return {memo, MixPaintOf(paint), MixPaintOf(paint)};
}

}  // namespace

PictureReplay::PictureReplay(const PaintTarget& target, PaintMixMemo& memo, std::int16_t strokeJoined,
                             SegmentDelta delta)
    : target_(target), memo_(memo), strokeJoined_(strokeJoined), delta_(delta) {}

void PictureReplay::ReplayPicture(const PictureDocument& picture) {
  StartPicture();
  picture.ForEach([this](const StrokeRecord& r) { ReplayRecord(r); });
}

void PictureReplay::StartStroke(const StrokeRecord& record, PointEntry entry, std::int16_t offset,
                                std::int16_t joined) {
  const std::int16_t X = std::int16_t(entry.x - offset), Y = std::int16_t(entry.y - offset);
  strokeJoined_ = joined;
  PaintStartDab(target_, record.Paint, RecordMix(memo_, record.Paint), X, Y);
  history_.Restart({X, Y});
}

void PictureReplay::ReplayRecord(const StrokeRecord& record) {
  const auto mix = RecordMix(memo_, record.Paint);
  for (const PointEntry& entry : record.Points) {
    const EntryKind kind = ClassifyEntry(entry);
    if (kind == EntryKind::Empty) break;
    switch (kind) {
      case EntryKind::DabStart:
        StartStroke(record, entry, DabStartOffset, 0);
        break;
      case EntryKind::JoinedStart:
        StartStroke(record, entry, JoinedStartOffset, 1);
        break;
      case EntryKind::Point:
        // Unlike a live step, an opaque step is painted whatever the strip's state.
        PaintStep(target_, record.Paint, mix, strokeJoined_ == 1, history_, entry.x, entry.y, delta_);
        history_.MoveOn({entry.x, entry.y});
        break;
      default:  // continue and end codes carry no point
        break;
    }
  }
  if (record.Points[LastPointIndex].x != ContinueCode) history_ = {};
}

void PictureReplay::ReplayMixPixel(std::int16_t X, std::int16_t Y, std::uint8_t W, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b) {
  const MixPaint paint{W, r, g, b};
  ApplyPixel(target_.Surface.Pixels(), X, Y, MemoMix<MixPaint>(memo_, paint, paint));
}

}  // namespace pelluma
