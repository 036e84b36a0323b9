// The document session's operations: recording into the current picture, undo and redo, and
// the picture replaced by New, Open, a save and a recovery.
#include "app/DocumentSession.h"

#include <filesystem>
#include <utility>

#include "app/FreedMemory.h"
#include "palette/StripLayout.h"

namespace pelluma {

DocumentSession::DocumentSession(const StrokePaint& paint)
    : Picture(std::make_unique<PictureDocument>()), Recorder(paint) {}

bool DocumentSession::NoteOutcome(RecordOutcome outcome) {
  if (outcome != RecordOutcome::PictureFull || PictureFullReported) return false;
  PictureFullReported = true;
  return true;
}

bool DocumentSession::BeginStroke(const StrokePaint& paint, bool fromLeft, std::int16_t x, std::int16_t y,
                                  bool joined) {
  Edits.BeforeStroke(*Picture, Recorder);
  const RecordOutcome outcome = Recorder.BeginStroke(*Picture, paint, fromLeft, x, y, joined);
  Edits.StrokeStarted(*Picture, Recorder);
  return NoteOutcome(outcome);
}

bool DocumentSession::AppendPoint(std::int16_t x, std::int16_t y) {
  return NoteOutcome(Recorder.AppendPoint(*Picture, x, y));
}

bool DocumentSession::CloseStroke() { return NoteOutcome(Recorder.CloseStroke(*Picture)); }

bool DocumentSession::StoreBuffer() { return NoteOutcome(Recorder.StoreBuffer(*Picture)); }

std::optional<int> DocumentSession::Undo() {
  const auto firstChanged = Edits.Undo(*Picture, Recorder);
  if (firstChanged) {
    Modified = Edits.State() != SavedState;
    // An undo out of a full picture lets it take records again, and tell again when full.
    PictureFullReported = Picture->IsFull() && PictureFullReported;
  }
  return firstChanged;
}

std::optional<int> DocumentSession::Redo() {
  const auto firstChanged = Edits.Redo(*Picture, Recorder);
  if (firstChanged) Modified = Edits.State() != SavedState;
  return firstChanged;
}

std::optional<int> DocumentSession::TakeBack() { return Edits.TakeBack(*Picture, Recorder); }

RecordedCanvas& DocumentSession::RecordedCanvasOn(const DiscTable& discs, int stripTop) {
  if (!Recorded) Recorded = std::make_unique<RecordedCanvas>(discs, stripTop, ClientWidth, ClientHeight);
  return *Recorded;
}

void DocumentSession::Replace(std::unique_ptr<PictureDocument> picture, const PictureName& name,
                              const JournalPalette& palette) {
  Picture = std::move(picture);
  FileName = name.FileName;
  Untitled = name.Untitled;
  Modified = false;
  if (Recorded) Recorded->Forget();
  Edits.Clear();
  SavedState = Edits.State();
  Recorder.ClearBuffer();
  PictureFullReported = false;
  RestartJournal(palette);
  ReturnFreedMemory();
}

void DocumentSession::Saved(const JournalPalette& palette) {
  Untitled = false;
  Modified = false;
  SavedState = Edits.State();
  RestartJournal(palette);
}

void DocumentSession::TakeRecovered(RecoveredPicture&& recovered, PointRecorder recorder) {
  Picture = std::move(recovered.Picture);
  Recorder = std::move(recorder);
  Edits.Clear();
  if (Recorded) Recorded->Forget();
  FileName = std::move(recovered.Name.FileName);
  // A relative name (kept so by an earlier version) would be saved into this process's current
  // folder, over a file of the same name there: such a picture is saved as a new one.
  Untitled = recovered.Name.Untitled || !std::filesystem::path(FileName).is_absolute();
  Modified = true;
  PictureFullReported = false;
  ShowBufferOnRepaint = true;
  ReturnFreedMemory();
}

void DocumentSession::RecordStep(const JournalPalette& palette) {
  JournaledPalette = palette;
  Journal.Record(*Picture, Recorder, FileName, Untitled, &*JournaledPalette);
}

void DocumentSession::RecordStripChange(const JournalPalette& palette) {
  // Only while there is unsaved work to recover with it; a level drag counts once it ends.
  if (Modified && JournaledPalette && palette != *JournaledPalette) RecordStep(palette);
}

void DocumentSession::EndJournal() {
  Journal.End();
  JournaledPalette.reset();
}

void DocumentSession::RestartJournal(const JournalPalette& palette) {
  JournaledPalette = palette;
  Journal.Restart(*Picture, Recorder, FileName, Untitled, &*JournaledPalette);
}

}  // namespace pelluma
