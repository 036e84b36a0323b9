// The document session: the picture and its names, Modified and Untitled, the point recorder
// that turns strokes into its records, undo and redo with the state last saved, the canvas as
// recorded (for showing a take-back, undo or redo at once), the recent pictures, and the
// recovery journal that keeps every finished stroke of an unsaved picture. The window asks the
// questions and shows the boxes; the session keeps its parts in step with one another.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/RecentPictures.h"
#include "app/RecordedCanvas.h"
#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "document/UndoHistory.h"
#include "journal/RecoveryJournal.h"
#include "painting/DiscTable.h"

namespace pelluma {

class DocumentSession {
 public:
  // A new, untitled picture; the recorder's buffer is loaded with `paint` (the window's
  // constructor loads it again once the palette file has chosen the current slot).
  explicit DocumentSession(const StrokePaint& paint = {});

  std::unique_ptr<PictureDocument> Picture;
  std::string FileName;
  std::string PreviousFileName;
  bool Modified = false;
  bool Untitled = true;

  // Recording: PointBuffer, PointCount, LoadedPaint, BufferFromLeft, Recording. Each of the
  // operations gives whether the picture has just become full, which is told once.
  PointRecorder Recorder;
  bool PictureFullReported = false;
  bool BeginStroke(const StrokePaint& paint, bool fromLeft, std::int16_t x, std::int16_t y, bool joined);
  bool AppendPoint(std::int16_t x, std::int16_t y);
  bool CloseStroke();
  // The pending block of the point buffer stored as a record, as a save does first.
  bool StoreBuffer();

  // Undo and redo of whole strokes; the strip's take-back is a step of it. SavedState is its
  // state when the picture was last saved, opened or made new: undo or redo back to it clears
  // Modified. Each gives the first record it changed (the record count when only the buffer did).
  UndoHistory Edits;
  std::uint64_t SavedState = Edits.State();
  std::optional<int> Undo();
  std::optional<int> Redo();
  std::optional<int> TakeBack();

  // The canvas of the picture as recorded, made at its first use.
  std::unique_ptr<RecordedCanvas> Recorded;
  RecordedCanvas& RecordedCanvasOn(const DiscTable& discs, int stripTop);

  RecentPictures Recent;

  // New and Open: the picture replaced under its name (Modified cleared), the buffer emptied,
  // undo and redo dropped, the journal restarted.
  void Replace(std::unique_ptr<PictureDocument> picture, const PictureName& name, const JournalPalette& palette);
  // A save under FileName went through.
  void Saved(const JournalPalette& palette);
  // A recovered picture becomes the current one, changed, as it was recorded.
  void TakeRecovered(RecoveredPicture&& recovered, PointRecorder recorder);

  // Every finished stroke of an unsaved picture, kept for recovery after a crash.
  RecoveryJournal Journal{JournalFolder()};
  // The palette as the journal's last step holds it; empty while there is no journal.
  std::optional<JournalPalette> JournaledPalette;
  // A step after every finished stroke and take-back; after a strip click, one when the palette
  // changed since the last; the end once nothing is left to recover; after Save, New and Open
  // the end with the current picture made ready for the next step.
  void RecordStep(const JournalPalette& palette);
  void RecordStripChange(const JournalPalette& palette);
  void EndJournal();
  void RestartJournal(const JournalPalette& palette);

  // The next repaint also shows the point buffer's strokes (a recovered picture's), replayed
  // after the stored records as a save would store them.
  bool ShowBufferOnRepaint = false;
  // A recovered palette, until the repaint that shows the recovered picture has taken its
  // indicators; then, as RecoveredStrip, until the strip redraw after it has drawn the strip as
  // it was shown (the mixture column with the pens it had, the indicators that were on).
  std::optional<JournalPalette> RecoveredPalette;
  std::optional<JournalPalette> RecoveredStrip;
  // Repaints under way that will leave the recorded canvas the replay they make, checkpoints
  // and all: until they end, an idle replay of the same records would be thrown away.
  int PrimingRepaints = 0;

 private:
  bool NoteOutcome(RecordOutcome outcome);
};

}  // namespace pelluma
