// The button and mouse-move handlers: the common press prologue and the routing of presses,
// releases and moves to the strip or the canvas.
#include <algorithm>

#include "app/ScribbleWindow.h"

namespace pelluma {
namespace {

// Strip columns are hit five pixels right of where they are drawn; the division truncates
// toward zero, so column 0 takes mouse x 0 to 34.
int HitColumn(int mouseX) { return (mouseX - 5) / 30; }

}  // namespace

void ScribbleWindow::EvLButtonDown(const Message& m) {
  if (LeftDown || RightDown) return;
  LeftDown = 1;
  Recorder.StopRecording();
  Host().SetCapture();
  LiveSurface = GetDC();
  LiveSurface->SetROP2(CopyPenRop);
  LevelColumn = 200;
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  const int col = HitColumn(m.X());
  if (y > StripTop && y <= StripTop + 25)
    StripSwatchPress(col, x, y);
  else if (y >= StripTop + 26)
    StripBarPress(col, x, y);
  else
    CanvasLeftPress(x, y);
}

void ScribbleWindow::EvRButtonDown(const Message& m) {
  if (LeftDown || RightDown) return;
  RightDown = 1;
  Recorder.StopRecording();
  LevelColumn = 200;
  Host().SetCapture();
  LiveSurface = GetDC();
  const std::int16_t x = std::int16_t(m.X() + 1), y = std::int16_t(m.Y() + 1);
  if (y >= StripTop + 1)
    StripRightPress(HitColumn(m.X()), x, y);
  else
    CanvasRightPress(x, y);
}

void ScribbleWindow::EvLButtonUp(const Message&) {
  if (LeftDown != 1) return;
  EndStroke();
  LeftDown = 0;
}

void ScribbleWindow::EvRButtonUp(const Message&) {
  if (RightDown != 1) return;
  TubePlaced = 0;
  TubeRefused = 0;
  EndStroke();
  RightDown = 0;
}

void ScribbleWindow::EndStroke() {
  CloseStroke();
  Prev1 = Prev2 = Prev3 = StrokePoint{};
  Host().ReleaseCapture();
  LiveSurface.reset();
}

void ScribbleWindow::EvMouseMove(const Message& m) {
  int x = m.X() + 1;
  std::int16_t y = std::int16_t(m.Y() + 1);
  const int column = (x - 6) / 30;
  if (y < 0) y = 0;
  if (y > StripTop + 1 && TubePlaced != 1 && TubeRefused != 1 &&
      ((TubeCount < column && LeftDown && LeftPainting) || (y <= StripTop + 25 && LeftDown && LeftPainting) || RightDown))
    y = StripTop;  // a painting drag that leaves the canvas downward runs along its bottom row
  // A recorded x outside -256 .. 4094 would read back as a point code; every dab there lies
  // outside the canvas anyway, so painting and recording both use the limited value.
  const std::int16_t limitedX = LimitPointX(x);
  if (y < StripTop + 1 && RightDown)
    RightButtonStep(limitedX, y);
  else if (y < StripTop + 1 && LeftDown && LeftPainting)
    LeftButtonStep(limitedX, y);
  else if (y >= StripTop + 1 && LevelColumn <= 99 && LeftDown)
    LevelDrag(column, std::int16_t(x), y);
}

}  // namespace pelluma
