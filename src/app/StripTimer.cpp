// The timer handler: the full redraw of the palette strip when it is due.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::EvTimer(const Message&) {}

}  // namespace pelluma
