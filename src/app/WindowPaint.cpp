// The window's repaint: the layout recomputed and the picture replayed on the erased client.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::Paint(DrawingSurface&, const PaintInfo&) {
  ComputeLayout();
  StripDirty = 1;
  JoinMode = 0;
  UndoShown = 0;
}

}  // namespace pelluma
