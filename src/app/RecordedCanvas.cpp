#include "app/RecordedCanvas.h"

#include <algorithm>

namespace pelluma {

RecordedCanvas::RecordedCanvas(const DiscTable& discs, std::int16_t stripTop, int width, int height)
    : discs_(discs), stripTop_(stripTop), canvas_(width, height), stored_(width, height), surface_(canvas_) {
  Forget();
}

void RecordedCanvas::Forget() {
  canvas_.Fill(White);
  stored_.Fill(White);
  canvas_.TakeDirty();
  // A fresh replay, as the first repaint of a window that has just opened the picture begins.
  replay_.emplace(PaintTarget{surface_, discs_, stripTop_});
  replayed_ = 0;
}

void RecordedCanvas::Rewind(int keep) {
  if (replayed_ > keep) Forget();
}

void RecordedCanvas::Prime(const PictureDocument& picture, const PixelArray& replayed, std::int16_t strokeJoined,
                           SegmentDelta delta) {
  const PixelArray::Rect whole{0, 0, canvas_.Width() - 1, canvas_.Height() - 1};
  CopyRect(replayed, canvas_, whole);
  CopyRect(replayed, stored_, whole);
  canvas_.TakeDirty();
  replay_.emplace(PaintTarget{surface_, discs_, stripTop_}, strokeJoined, delta);
  replayed_ = picture.Count();
}

void RecordedCanvas::CopyRect(const PixelArray& from, PixelArray& to, const PixelArray::Rect& r) {
  const int left = std::max(r.left, 0), right = std::min(r.right, from.Width() - 1);
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, from.Height() - 1);
  if (r.Empty() || left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) std::copy(from.Row(y) + left, from.Row(y) + right + 1, to.Row(y) + left);
}

void RecordedCanvas::CatchUp(const PictureDocument& picture) {
  if (picture.Count() < replayed_) Forget();  // not the picture replayed so far
  if (picture.Count() == replayed_) return;
  for (; replayed_ < picture.Count(); ++replayed_) replay_->ReplayRecord(picture.Record(replayed_));
  CopyRect(canvas_, stored_, canvas_.TakeDirty());
}

void RecordedCanvas::Show(const PictureDocument& picture, const PointRecorder& recorder, PixelArray& client) {
  CatchUp(picture);
  const bool withBuffer = recorder.PointCount() != 0 && !picture.IsFull();
  canvas_.TakeDirty();
  if (withBuffer) {
    // A copy, so that the stored records' end state stays for the records still to come.
    PictureReplay buffer = *replay_;
    const StrokePaint& paint = recorder.LoadedPaint();
    buffer.ReplayRecord(StrokeRecord(paint, paint.BrushSize, recorder.PointBuffer()));
  }
  const int rows = std::min<int>({stripTop_, client.Height(), canvas_.Height()});
  const int width = std::min(client.Width(), canvas_.Width());
  for (int y = 0; y < rows; ++y) std::copy(canvas_.Row(y), canvas_.Row(y) + width, client.Row(y));
  if (rows > 0) client.MarkDirty(0, 0, width - 1, rows - 1);
  // The buffer's paint taken back off: what it changed comes back from the stored records' copy.
  CopyRect(stored_, canvas_, canvas_.TakeDirty());
}

}  // namespace pelluma
