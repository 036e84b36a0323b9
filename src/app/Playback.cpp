/*
 * The constructor saves the canvas rows above the strip and whitens them in the client's own
 * pixels. Each Tick then moves the cursor, whose replay paints through a surface on those same
 * pixels. Restore copies the saved rows back but leaves the replay where it stands, so it belongs
 * at the end of a play.
 */
#include "app/Playback.h"

#include <algorithm>

#include "timelapse/FramePlan.h"

namespace pelluma {
namespace {

std::int64_t PaintedPoints(const PictureDocument& picture, const std::optional<StrokeRecord>& pending) {
  return TallyStrokes(picture).paintedPoints + (pending ? TallyRecord(*pending).paintedPoints : 0);
}

}  // namespace

bool Playback::HasPaintedPoints(const PictureDocument& picture, const std::optional<StrokeRecord>& pending) {
  return PaintedPoints(picture, pending) > 0;
}

// Members initialise in the header's order: cursor_ gets the address of pending_, so pending_ must
// be declared before it. At least one tick, as Tick divides by ticks_.
Playback::Playback(PixelArray& client, const DiscTable& discs, std::int16_t stripTop, const PictureDocument& picture,
                   std::optional<StrokeRecord> pending, std::int64_t ticks)
    : client_(client),
      stripTop_(stripTop),
      pending_(std::move(pending)),
      surface_(client),
      replay_({surface_, discs, stripTop}),
      cursor_(picture, replay_, pending_ ? &*pending_ : nullptr),
      points_(PaintedPoints(picture, pending_)),
      ticks_(std::max<std::int64_t>(1, ticks)) {
  const int width = client.Width();
  kept_.resize(std::size_t(width) * stripTop);
  for (int y = 0; y < stripTop; ++y) {
    std::copy_n(client.Row(y), width, kept_.data() + std::size_t(y) * width);
    PixelArray::FillRun(client.Row(y), client.Row(y) + width, PixelArray::ToWord(White));  // the window colour
  }
  client.MarkDirty(0, 0, width - 1, stripTop - 1);
}

bool Playback::Tick() {
  if (done_ == ticks_) return false;
  // Ten points over 4 ticks give totals of 3, 5, 8 and 10.
  ++done_;
  // As a film's frames fall (FramePlan.h): frame i of n shows ceil(i * P / n) of the P points.
  cursor_.AdvanceToPainted((done_ * points_ + ticks_ - 1) / ticks_);
  if (done_ == ticks_) cursor_.AdvanceToEnd();  // codes after the last point too
  return true;
}

void Playback::Restore() {
  const int width = client_.Width();
  for (int y = 0; y < stripTop_; ++y) std::copy_n(kept_.data() + std::size_t(y) * width, width, client_.Row(y));
  client_.MarkDirty(0, 0, width - 1, stripTop_ - 1);
}

}  // namespace pelluma
