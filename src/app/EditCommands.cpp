// The Edit menu: undo and redo of whole strokes, shown at once from the recorded canvas.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::CmEditUndo(const Message&) {
  if (stroke_.ButtonHeld()) return;  // a stroke in progress is not a step yet
  if (const auto firstChanged = session_.Undo()) ShowRecordedPicture(*firstChanged);
}

void ScribbleWindow::CmEditRedo(const Message&) {
  if (stroke_.ButtonHeld()) return;
  if (const auto firstChanged = session_.Redo()) ShowRecordedPicture(*firstChanged);
}

}  // namespace pelluma
