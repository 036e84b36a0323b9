// The Edit menu: undo and redo of whole strokes, shown at once from the recorded canvas.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::CmEditUndo(const Message&) {
  if (LeftDown || RightDown) return;  // a stroke in progress is not a step yet
  if (const auto firstChanged = Edits.Undo(*Picture, Recorder)) {
    Modified = Edits.State() != SavedState;
    PictureFullReported = Picture->IsFull() && PictureFullReported;
    ShowRecordedPicture(*firstChanged);
  }
}

void ScribbleWindow::CmEditRedo(const Message&) {
  if (LeftDown || RightDown) return;
  if (const auto firstChanged = Edits.Redo(*Picture, Recorder)) {
    Modified = Edits.State() != SavedState;
    ShowRecordedPicture(*firstChanged);
  }
}

}  // namespace pelluma
