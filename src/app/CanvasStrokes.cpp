// Strokes on the canvas: the first dab and start code of a press, the painting steps of a drag,
// and the one box when the picture can take no more records.
#include "app/ScribbleWindow.h"
#include "painting/LivePainting.h"
#include "resources/Texts.h"

namespace pelluma {

void ScribbleWindow::PaintSegment(std::uint8_t slot, std::int16_t X, std::int16_t Y) {
  const PaintTarget canvas{*LiveSurface, discs_, std::int16_t(strip_.Layout.StripTop)};
  PaintLiveStep(canvas, strip_.Slots[slot], {strip_.StripDirty, stroke_.StrokeJoined, stroke_.History}, X, Y,
                stroke_.Segment);
}

void ScribbleWindow::StartCanvasStroke(std::uint8_t slot, bool fromLeft, std::int16_t x, std::int16_t y) {
  // A start code can carry x from -1 to 4094 only; the dab is painted where the start is
  // recorded, so that the replay puts it in the same place.
  x = LimitStartX(x);
  const PaintSlot& paint = strip_.Slots[slot];
  stroke_.Start({x, y}, strip_.JoinMode);
  PaintFirstDab({*LiveSurface, discs_, std::int16_t(strip_.Layout.StripTop)}, paint, x, y);
  ReportPictureFull(session_.BeginStroke(StrokePaintOf(paint), fromLeft, x, y, stroke_.StrokeJoined));
}

void ScribbleWindow::FinishPaintingStep(std::int16_t x, std::int16_t y) {
  stroke_.History.MoveOn({x, y});
  ReportPictureFull(session_.AppendPoint(x, y));
}

void ScribbleWindow::CanvasLeftPress(std::int16_t x, std::int16_t y) {
  strip_.SizeMixtureBrush();
  stroke_.LeftPainting = true;
  session_.Modified = true;
  strip_.LevelColumn = LevelColumnPainting;
  StartCanvasStroke(strip_.CurrentSlot, true, x, y);
}

void ScribbleWindow::CanvasRightPress(std::int16_t x, std::int16_t y) {
  session_.Modified = true;
  strip_.SizeMixtureBrush();
  strip_.LevelColumn = LevelColumnPainting;
  StartCanvasStroke(MixtureSlot, false, x, y);
}

void ScribbleWindow::RightButtonStep(std::int16_t x, std::int16_t y) {
  stroke_.ClearTubeStep();
  // A drag that began in the strip starts a stroke of its own at its first point on the
  // canvas, as a press there would, instead of adding points to a stroke that has no start code.
  if (stroke_.BeganInStrip()) {
    CanvasRightPress(x, y);
    return;
  }
  strip_.LevelColumn = LevelColumnPainting;
  session_.Modified = true;
  PaintSegment(MixtureSlot, x, y);  // the right button always paints with the mixture
  FinishPaintingStep(x, y);
}

void ScribbleWindow::LeftButtonStep(std::int16_t x, std::int16_t y) {
  strip_.SizeMixtureBrush();
  stroke_.LeftPainting = true;
  session_.Modified = true;
  strip_.LevelColumn = LevelColumnPainting;
  PaintSegment(strip_.CurrentSlot, x, y);
  FinishPaintingStep(x, y);
}

void ScribbleWindow::ReportPictureFull(bool justFull) {
  if (!justFull) return;
  Host().MessageBox(Text(TextId::PictureFullText), Text(TextId::PictureFullCaption),
                    {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

}  // namespace pelluma
