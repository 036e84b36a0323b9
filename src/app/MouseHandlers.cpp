// The button and mouse-move handlers: the common press prologue and the routing of presses,
// releases and moves to the strip or the canvas.
#include "app/ScribbleWindow.h"
#include "palette/StripHit.h"

namespace pelluma {

void ScribbleWindow::EvLButtonDown(const Message& m) {
  if (stroke_.ButtonHeld()) return;
  stroke_.LeftDown = true;
  session_.Recorder.StopRecording();
  Host().SetCapture();
  LiveSurface = GetDC();
  strip_.LevelColumn = LevelColumnPressed;
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  const int col = HitColumn(m.X());
  const int stripTop = strip_.Layout.StripTop;
  if (y > stripTop && y <= stripTop + SwatchRowDepth)
    StripSwatchPress(col, x);
  else if (y > stripTop + SwatchRowDepth)
    StripBarPress(col, x, y);
  else
    CanvasLeftPress(x, y);
}

void ScribbleWindow::EvRButtonDown(const Message& m) {
  if (stroke_.ButtonHeld()) return;
  stroke_.RightDown = true;
  session_.Recorder.StopRecording();
  strip_.LevelColumn = LevelColumnPressed;
  Host().SetCapture();
  LiveSurface = GetDC();
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  if (y >= strip_.Layout.StripTop + 1)
    StripRightPress(HitColumn(m.X()));
  else
    CanvasRightPress(x, y);
}

void ScribbleWindow::EvLButtonUp(const Message&) {
  if (!stroke_.LeftDown) return;
  EndStroke();
  stroke_.LeftDown = false;
}

void ScribbleWindow::EvRButtonUp(const Message&) {
  if (!stroke_.RightDown) return;
  stroke_.ClearTubeStep();
  EndStroke();
  stroke_.RightDown = false;
}

void ScribbleWindow::EndStroke() {
  // A stroke closed, or painting that a full picture stopped recording part way: a step.
  const bool painted = session_.Recorder.Recording() || strip_.LevelColumn == LevelColumnPainting;
  ReportPictureFull(session_.CloseStroke());
  if (painted)
    RecordStep();
  else
    RecordStripChange();
  stroke_.Release();
  Host().ReleaseCapture();
  LiveSurface.reset();
}

void ScribbleWindow::EvMouseMove(const Message& m) {
  const int x = m.X() + 1;
  std::int16_t y = std::int16_t(m.Y() + 1);
  const int column = HitColumn(m.X());
  const int stripTop = strip_.Layout.StripTop;
  if (y < 0) y = 0;
  const bool leftPainting = stroke_.LeftDown && stroke_.LeftPainting;
  // A painting drag that leaves the canvas downward runs along its bottom row.
  if (y > stripTop + 1 && !stroke_.TubePlaced && !stroke_.TubeRefused &&
      ((strip_.TubeCount < column && leftPainting) || (y <= stripTop + SwatchRowDepth && leftPainting) ||
       stroke_.RightDown))
    y = std::int16_t(stripTop);
  // A recorded x outside -256 .. 4094 would read back as a point code; every dab there lies
  // outside the canvas anyway, so painting and recording both use the limited value.
  const std::int16_t limitedX = LimitPointX(x);
  if (y < stripTop + 1 && stroke_.RightDown)
    RightButtonStep(limitedX, y);
  else if (y < stripTop + 1 && leftPainting)
    LeftButtonStep(limitedX, y);
  else if (y >= stripTop + 1 && strip_.LevelColumn <= LastLevelColumn && stroke_.LeftDown)
    LevelDrag(column, y);
}

}  // namespace pelluma
