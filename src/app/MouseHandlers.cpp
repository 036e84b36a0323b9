// The button and mouse-move handlers: the common press prologue and the routing of presses,
// releases and moves to the strip or the canvas.
#include "app/ScribbleWindow.h"
#include "palette/StripHit.h"

namespace pelluma {

void ScribbleWindow::EvLButtonDown(const Message& m) {
  if (LeftDown || RightDown) return;
  LeftDown = true;
  Recorder.StopRecording();
  Host().SetCapture();
  LiveSurface = GetDC();
  LevelColumn = LevelColumnPressed;
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  const int col = HitColumn(m.X());
  const int stripTop = Layout.StripTop;
  if (y > stripTop && y <= stripTop + SwatchRowDepth)
    StripSwatchPress(col, x);
  else if (y > stripTop + SwatchRowDepth)
    StripBarPress(col, x, y);
  else
    CanvasLeftPress(x, y);
}

void ScribbleWindow::EvRButtonDown(const Message& m) {
  if (LeftDown || RightDown) return;
  RightDown = true;
  Recorder.StopRecording();
  LevelColumn = LevelColumnPressed;
  Host().SetCapture();
  LiveSurface = GetDC();
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  if (y >= Layout.StripTop + 1)
    StripRightPress(HitColumn(m.X()));
  else
    CanvasRightPress(x, y);
}

void ScribbleWindow::EvLButtonUp(const Message&) {
  if (!LeftDown) return;
  EndStroke();
  LeftDown = false;
}

void ScribbleWindow::EvRButtonUp(const Message&) {
  if (!RightDown) return;
  TubePlaced = false;
  TubeRefused = false;
  EndStroke();
  RightDown = false;
}

void ScribbleWindow::EndStroke() {
  // A stroke closed, or painting that a full picture stopped recording part way: a step.
  const bool painted = Recorder.Recording() != 0 || LevelColumn == LevelColumnPainting;
  CloseStroke();
  if (painted)
    RecordStep();
  else
    RecordStripChange();
  History = {};
  Host().ReleaseCapture();
  LiveSurface.reset();
}

void ScribbleWindow::EvMouseMove(const Message& m) {
  const int x = m.X() + 1;
  std::int16_t y = std::int16_t(m.Y() + 1);
  const int column = HitColumn(m.X());
  const int stripTop = Layout.StripTop;
  if (y < 0) y = 0;
  const bool leftPainting = LeftDown && LeftPainting;
  // A painting drag that leaves the canvas downward runs along its bottom row.
  if (y > stripTop + 1 && !TubePlaced && !TubeRefused &&
      ((TubeCount < column && leftPainting) || (y <= stripTop + SwatchRowDepth && leftPainting) || RightDown))
    y = std::int16_t(stripTop);
  // A recorded x outside -256 .. 4094 would read back as a point code; every dab there lies
  // outside the canvas anyway, so painting and recording both use the limited value.
  const std::int16_t limitedX = LimitPointX(x);
  if (y < stripTop + 1 && RightDown)
    RightButtonStep(limitedX, y);
  else if (y < stripTop + 1 && leftPainting)
    LeftButtonStep(limitedX, y);
  else if (y >= stripTop + 1 && LevelColumn <= LastLevelColumn && LeftDown)
    LevelDrag(column, y);
}

}  // namespace pelluma
