// The button and mouse-move handlers: the press prologue, then the strip or the canvas.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::EvLButtonDown(const Message&) {}
void ScribbleWindow::EvLButtonUp(const Message&) {}
void ScribbleWindow::EvMouseMove(const Message&) {}
void ScribbleWindow::EvRButtonDown(const Message&) {}
void ScribbleWindow::EvRButtonUp(const Message&) {}

}  // namespace pelluma
