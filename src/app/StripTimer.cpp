// The timer handler and the palette strip's reactions to presses and drags.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::EvTimer(const Message&) {
  if (StripDirty == 1) StripRedraw();
}

void ScribbleWindow::StripRedraw() {}
void ScribbleWindow::StripSwatchPress(int, std::int16_t, std::int16_t) {}
void ScribbleWindow::StripBarPress(int, std::int16_t, std::int16_t) {}
void ScribbleWindow::StripRightPress(int, std::int16_t, std::int16_t) {}
void ScribbleWindow::LevelDrag(int, std::int16_t, std::int16_t) {}

}  // namespace pelluma
