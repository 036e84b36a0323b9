// The buffer operations. The picture's last free record is always taken by a store of the
// buffer, after which recording stops: so no point is ever held that the picture cannot keep.
#include "document/PointRecorder.h"

#include <algorithm>
#include <memory>

namespace pelluma {

PointRecorder::PointRecorder(const StrokePaint& initialPaint) : paint_(initialPaint) { ClearBuffer(); }

void PointRecorder::ClearBuffer() {
  buffer_.fill(CodeEntry(EmptyCode));
  count_ = 0;
}

void PointRecorder::Put(int x, int y) {
  buffer_[static_cast<std::size_t>(count_)] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  ++count_;
}

RecordOutcome PointRecorder::StoreBuffer(PictureDocument& picture, std::optional<std::int16_t> code) {
  if (picture.IsFull()) {
    recording_ = 0;
    return RecordOutcome::PictureFull;  // the buffer stays as it is
  }
  auto record = std::make_shared<StrokeRecord>(paint_, paint_.BrushSize, buffer_);
  if (!code && StrokeInProgress()) code = ContinueCode;
  if (code) {
    // The last record the picture takes ends its stroke: there is no next record to go on in.
    const bool last = picture.Count() == LargestPictureCapacity - 1;
    record->Points[LastPointIndex] = CodeEntry(last && *code == ContinueCode ? EndCode : *code);
  }
  picture.Append(std::move(record));
  ClearBuffer();
  if (picture.IsFull()) recording_ = 0;
  return RecordOutcome::Ok;
}

bool PointRecorder::StrokeInProgress() const {
  return recording_ == 1 && count_ > 0 && buffer_[static_cast<std::size_t>(count_ - 1)].x != EndCode;
}

RecordOutcome PointRecorder::AppendPoint(PictureDocument& picture, int x, int y) {
  if (!picture.IsFull() && count_ >= LastPointIndex) StoreBuffer(picture, ContinueCode);
  if (picture.IsFull()) {
    recording_ = 0;
    return RecordOutcome::PictureFull;
  }
  Put(LimitPointX(x), y);
  return RecordOutcome::Ok;
}

RecordOutcome PointRecorder::BeginStroke(PictureDocument& picture, const StrokePaint& paint, bool fromLeft, int x,
                                         int y, bool joined) {
  const std::int16_t left = fromLeft ? 1 : 0;
  if (!picture.IsFull() && count_ >= LastPointIndex) StoreBuffer(picture, ContinueCode);
  if (!picture.IsFull() && count_ != 0 && (paint != paint_ || left != fromLeft_)) StoreBuffer(picture);
  if (picture.IsFull()) {
    recording_ = 0;
    return RecordOutcome::PictureFull;
  }
  paint_ = paint;
  fromLeft_ = left;
  recording_ = 1;
  const int offset = joined ? JoinedStartOffset : DabStartOffset;
  Put(LimitStartX(x) + offset, y + offset);
  return RecordOutcome::Ok;
}

RecordOutcome PointRecorder::CloseStroke(PictureDocument& picture) {
  if (recording_ != 1) return RecordOutcome::Ok;
  if (count_ >= LastPointIndex) return StoreBuffer(picture, EndCode);
  Put(EndCode, EndCode);
  return RecordOutcome::Ok;
}

void PointRecorder::RemoveLastStroke() {
  if (count_ == 0) return;
  // A start is found by the replay's own test. A looser bound (x above 4000) would take a
  // point dragged far right of the window, x up to 4094, for a start and undo half a stroke.
  int start = count_ - 1;
  while (start >= 0 && !IsStrokeStart(buffer_[static_cast<std::size_t>(start)])) --start;
  if (start >= 0) {
    for (int i = start; i < count_; ++i) buffer_[static_cast<std::size_t>(i)] = CodeEntry(EmptyCode);
    count_ = static_cast<std::int16_t>(start);
  } else if (count_ > 1) {
    // Only the tail of a stroke whose head is already a record: end that stroke at entry 0.
    for (int i = 1; i < count_; ++i) buffer_[static_cast<std::size_t>(i)] = CodeEntry(EmptyCode);
    buffer_[0] = CodeEntry(EndCode);
    count_ = 1;
  }
}

void PointRecorder::Restore(std::span<const PointEntry> entries, const StrokePaint& paint, std::int16_t fromLeft,
                            std::int16_t recording) {
  ClearBuffer();
  const std::size_t n = std::min<std::size_t>(entries.size(), LastPointIndex);
  std::copy_n(entries.begin(), n, buffer_.begin());
  count_ = static_cast<std::int16_t>(n);
  paint_ = paint;
  fromLeft_ = fromLeft;
  recording_ = recording;
}

}  // namespace pelluma
