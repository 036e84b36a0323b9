// Replays a picture a stroke, or a number of painted points, at a time. A record is cut before
// any entry into pieces that, replayed in order on one PictureReplay, paint exactly what the
// whole record paints: the pieces before the cut end with the continue code (the history goes
// on, as the window's goes on between two mouse moves), the piece after it holds the record's
// own last entry, and entries already replayed are turned into codes the replay skips.
#pragma once
#include <cstdint>
#include <memory>

#include "document/PictureDocument.h"
#include "painting/PictureReplay.h"

namespace pelluma {

// The entries a replay reads: those before the record's first empty entry.
int ReplayedEntries(const StrokeRecord& record);

// The entries that paint: stroke starts (their first dab) and ordinary points (a step each).
inline bool IsPaintedEntry(PointEntry e) {
  const EntryKind kind = ClassifyEntry(e);
  return kind == EntryKind::Point || kind == EntryKind::DabStart || kind == EntryKind::JoinedStart;
}

class StrokeCursor {
 public:
  // The replay must not have painted anything of the picture yet. `after`, when given, is
  // replayed after the picture's records as one more (the window's point buffer as a save
  // would store it); both must stay as they are while the cursor is used.
  StrokeCursor(const PictureDocument& picture, PictureReplay& replay, const StrokeRecord* after = nullptr);

  // Replays on until the canvas shows the picture's first `strokes` strokes: every entry before
  // the next stroke's start, or, beyond the last stroke, the whole picture. Never goes back.
  void AdvanceTo(std::int64_t strokes);
  // Replays on until the canvas shows the picture's first `points` painted entries: every entry
  // before the next painted one, or, beyond the last, the whole picture. Never goes back. A cut
  // inside a stroke shows the stroke as the window showed it live after that mouse position.
  void AdvanceToPainted(std::int64_t points);
  void AdvanceToEnd() { AdvanceTo(INT64_MAX); }

  std::int64_t Strokes() const { return strokes_; }  // stroke starts replayed so far
  std::int64_t Painted() const { return painted_; }  // painted entries replayed so far
  bool AtEnd() const { return record_ >= picture_.Count() + (after_ ? 1 : 0); }

 private:
  // Replays on up to the first entry for which stopBefore(entry) holds, or to the end.
  template <class StopBefore>
  void AdvanceUntil(StopBefore&& stopBefore);
  // Entries entry_ .. end - 1 of the current record; recordEnds when end is the record's end.
  void ReplayPiece(const StrokeRecord& record, int end, bool recordEnds);

  const StrokeRecord& Record(int i) const { return i < picture_.Count() ? picture_.Record(i) : *after_; }

  const PictureDocument& picture_;
  PictureReplay& replay_;
  const StrokeRecord* after_;
  int record_ = 0;
  int entry_ = 0;  // the current record's first entry not yet replayed
  std::int64_t strokes_ = 0;
  std::int64_t painted_ = 0;
  // A copy of the current record once it is cut; its entries before skipped_ are skip codes.
  std::unique_ptr<StrokeRecord> piece_;
  int pieceOf_ = -1;
  int skipped_ = 0;
};

}  // namespace pelluma
