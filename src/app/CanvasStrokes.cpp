// Strokes on the canvas: the first dab and start code of a press, the painting steps of a drag.
#include "app/ScribbleWindow.h"
#include "painting/LivePainting.h"

namespace pelluma {
namespace {

LiveCanvas LiveCanvasOf(ScribbleWindow& w) { return {*w.LiveSurface, w.Discs, w.StripTop}; }

StrokeHistory HistoryOf(const ScribbleWindow& w) {
  return {{w.Prev1.x, w.Prev1.y}, {w.Prev2.x, w.Prev2.y}, {w.Prev3.x, w.Prev3.y}};
}

}  // namespace

void ScribbleWindow::PaintSegment(std::int16_t X, std::int16_t Y) {
  SegmentDelta delta{SegmentDx, SegmentDy};
  PaintLiveStep(LiveCanvasOf(*this), Slots[CurrentSlot], {StripDirty, StrokeJoined, HistoryOf(*this)},
                        X, Y, delta);
  SegmentDx = delta.Dx;
  SegmentDy = delta.Dy;
}

void ScribbleWindow::MixPixel(std::int16_t X, std::int16_t Y, std::uint8_t Slot) {
  pelluma::MixPixel(LiveCanvasOf(*this), X, Y, Slots[Slot]);
}

void ScribbleWindow::StartCanvasStroke(std::uint8_t slot, bool fromLeft, std::int16_t x, std::int16_t y) {
  // A start code can carry x from -1 to 4094 only; the dab is painted where the start is
  // recorded, so that the replay puts it in the same place.
  x = LimitStartX(x);
  StrokeJoined = JoinMode;
  PaintFirstDab(LiveCanvasOf(*this), Slots[slot], x, y);
  Prev1 = {x, y};
  Prev2 = Prev3 = StrokePoint{};
  BeginStroke(Slots[slot], fromLeft, x, y);
}

void ScribbleWindow::FinishPaintingStep(std::int16_t x, std::int16_t y) {
  Prev3 = Prev2;
  Prev2 = Prev1;
  Prev1 = {x, y};
  AppendPoint(x, y);
}

void ScribbleWindow::CanvasLeftPress(std::int16_t x, std::int16_t y) {
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;  // the mixture paints with the size its bar shows
  LeftPainting = 1;
  Modified = 1;
  LevelColumn = 100;
  StartCanvasStroke(CurrentSlot, true, x, y);
}

void ScribbleWindow::CanvasRightPress(std::int16_t x, std::int16_t y) {
  Modified = 1;
  LiveSurface->SetROP2(CopyPenRop);
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;
  LevelColumn = 100;
  StartCanvasStroke(MixtureSlot, false, x, y);
}

void ScribbleWindow::RightButtonStep(std::int16_t x, std::int16_t y) {
  TubePlaced = 0;
  TubeRefused = 0;
  // Every release clears the history and a press on the canvas sets Prev1 to a point on it, so
  // a Prev1 without a point means the drag began in the strip: its first point on the canvas
  // starts a stroke of its own, as a press there would, instead of adding points to a stroke
  // that has no start code.
  if (Prev1.y == StrokePoint::NoPoint) {
    CanvasRightPress(x, y);
    return;
  }
  LevelColumn = 100;
  Modified = 1;
  const std::uint8_t selected = CurrentSlot;
  CurrentSlot = MixtureSlot;  // the right button always paints with the mixture
  PaintSegment(x, y);
  CurrentSlot = selected;
  FinishPaintingStep(x, y);
}

void ScribbleWindow::LeftButtonStep(std::int16_t x, std::int16_t y) {
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;
  LeftPainting = 1;
  Modified = 1;
  LevelColumn = 100;
  PaintSegment(x, y);
  FinishPaintingStep(x, y);
}

}  // namespace pelluma
