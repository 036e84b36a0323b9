// Strokes on the canvas: the first dab and start code of a press, the painting steps of a drag.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::CanvasLeftPress(std::int16_t, std::int16_t) {}
void ScribbleWindow::CanvasRightPress(std::int16_t, std::int16_t) {}
void ScribbleWindow::RightButtonStep(std::int16_t, std::int16_t) {}
void ScribbleWindow::LeftButtonStep(std::int16_t, std::int16_t) {}

}  // namespace pelluma
