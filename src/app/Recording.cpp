// The window's side of recording: the buffer operations on the current picture, and the one
// message when the picture can take no more records.
#include "app/ScribbleWindow.h"
#include "resources/Texts.h"

namespace pelluma {

void ScribbleWindow::BeginStroke(const PaintSlot& paint, bool fromLeft, std::int16_t x, std::int16_t y) {
  const StrokePaint bytes{paint.Dilution, paint.Red, paint.Green, paint.Blue, paint.BrushSize};
  Edits.BeforeStroke(*Picture, Recorder);
  const RecordOutcome outcome = Recorder.BeginStroke(*Picture, bytes, fromLeft, x, y, StrokeJoined);
  Edits.StrokeStarted(*Picture, Recorder);
  ReportPictureFull(outcome);
}

void ScribbleWindow::AppendPoint(std::int16_t x, std::int16_t y) {
  ReportPictureFull(Recorder.AppendPoint(*Picture, x, y));
}

void ScribbleWindow::CloseStroke() { ReportPictureFull(Recorder.CloseStroke(*Picture)); }

void ScribbleWindow::StoreBuffer() { ReportPictureFull(Recorder.StoreBuffer(*Picture)); }

void ScribbleWindow::ReportPictureFull(RecordOutcome outcome) {
  if (outcome != RecordOutcome::PictureFull || PictureFullReported) return;
  PictureFullReported = true;
  Host().MessageBox(Text(TextId::PictureFullText), Text(TextId::PictureFullCaption),
                    {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

}  // namespace pelluma
