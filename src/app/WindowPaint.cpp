// The window's repaint: the layout recomputed and the picture replayed on the erased client.
#include "app/ScribbleWindow.h"
#include "painting/PictureReplay.h"

namespace pelluma {

void ScribbleWindow::Paint(DrawingSurface& surface, const PaintInfo&) {
  ComputeLayout();
  // The replay keeps its own history; the window's Prev1 to Prev3 and the point buffer are
  // left to a stroke that may be in progress.
  PictureReplay replay({surface, Discs, std::int16_t(Layout.StripTop)}, StrokeJoined, Segment);
  replay.ReplayPicture(*Picture);
  StrokeJoined = replay.StrokeJoined() != 0;
  Segment = replay.Delta();
  // The strip shows the erased background until the next timer tick redraws it.
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
}

}  // namespace pelluma
