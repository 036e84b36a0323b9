// The right button in the palette strip: the mixture becomes a new tube or replaces an added
// one, and the last stroke still in the point buffer is taken back and shown at once.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::StripRightPress(int col) {
  DrawingSurface& dc = HeldSurface();
  if (strip_.PlaceTube(dc, col) == TubeStep::Refuse)
    stroke_.TubeRefused = true;
  else
    stroke_.TubePlaced = true;
  stroke_.LeftPainting = false;
  if (session_.Recorder.PointCount() != 0) {
    strip_.UndoShown = true;
    if (const auto firstChanged = session_.TakeBack()) ShowRecordedPicture(*firstChanged);
  }
  strip_.DrawMarks(dc);
}

void ScribbleWindow::ShowRecordedPicture(int firstChanged) {
  RecordedCanvas& recorded = session_.RecordedCanvasOn(discs_, strip_.Layout.StripTop);
  recorded.Rewind(firstChanged);
  recorded.Show(*session_.Picture, session_.Recorder, Host().ClientPixels());
  session_.Journal.RecordsReplaced(firstChanged);
  RecordStep();
}

}  // namespace pelluma
