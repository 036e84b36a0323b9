// Strokes on the canvas: the first dab and start code of a press, the painting steps of a drag.
#include "app/ScribbleWindow.h"
#include "painting/LivePainting.h"

namespace pelluma {
namespace {

PaintTarget LiveCanvasOf(ScribbleWindow& w) { return {*w.LiveSurface, w.Discs, std::int16_t(w.Layout.StripTop)}; }

}  // namespace

void ScribbleWindow::PaintSegment(std::uint8_t slot, std::int16_t X, std::int16_t Y) {
  PaintLiveStep(LiveCanvasOf(*this), Slots[slot], {StripDirty, StrokeJoined, History}, X, Y, Segment);
}

void ScribbleWindow::StartCanvasStroke(std::uint8_t slot, bool fromLeft, std::int16_t x, std::int16_t y) {
  // A start code can carry x from -1 to 4094 only; the dab is painted where the start is
  // recorded, so that the replay puts it in the same place.
  x = LimitStartX(x);
  StrokeJoined = JoinMode;
  PaintFirstDab(LiveCanvasOf(*this), Slots[slot], x, y);
  History.Restart({x, y});
  BeginStroke(Slots[slot], fromLeft, x, y);
}

void ScribbleWindow::FinishPaintingStep(std::int16_t x, std::int16_t y) {
  History.MoveOn({x, y});
  AppendPoint(x, y);
}

void ScribbleWindow::CanvasLeftPress(std::int16_t x, std::int16_t y) {
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;  // the mixture paints with the size its bar shows
  LeftPainting = true;
  Modified = true;
  LevelColumn = LevelColumnPainting;
  StartCanvasStroke(CurrentSlot, true, x, y);
}

void ScribbleWindow::CanvasRightPress(std::int16_t x, std::int16_t y) {
  Modified = true;
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;
  LevelColumn = LevelColumnPainting;
  StartCanvasStroke(MixtureSlot, false, x, y);
}

void ScribbleWindow::RightButtonStep(std::int16_t x, std::int16_t y) {
  TubePlaced = false;
  TubeRefused = false;
  // Every release clears the history and a press on the canvas sets Prev1 to a point on it, so
  // a Prev1 without a point means the drag began in the strip: its first point on the canvas
  // starts a stroke of its own, as a press there would, instead of adding points to a stroke
  // that has no start code.
  if (History.Prev1.y == NoPoint) {
    CanvasRightPress(x, y);
    return;
  }
  LevelColumn = LevelColumnPainting;
  Modified = true;
  PaintSegment(MixtureSlot, x, y);  // the right button always paints with the mixture
  FinishPaintingStep(x, y);
}

void ScribbleWindow::LeftButtonStep(std::int16_t x, std::int16_t y) {
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;
  LeftPainting = true;
  Modified = true;
  LevelColumn = LevelColumnPainting;
  PaintSegment(CurrentSlot, x, y);
  FinishPaintingStep(x, y);
}

}  // namespace pelluma
