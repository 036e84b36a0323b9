// Replays a picture a stroke at a time. A record is cut before a stroke start into pieces that,
// replayed in order on one PictureReplay, paint exactly what the whole record paints: the pieces
// before the cut end with the continue code (the history goes on), the piece after it holds the
// record's own last entry, and entries already replayed are turned into codes the replay skips.
#pragma once
#include <cstdint>
#include <memory>

#include "document/PictureDocument.h"
#include "painting/PictureReplay.h"

namespace pelluma {

// The entries a replay reads: those before the record's first empty entry.
int ReplayedEntries(const StrokeRecord& record);

class StrokeCursor {
 public:
  // The replay must not have painted anything of the picture yet.
  StrokeCursor(const PictureDocument& picture, PictureReplay& replay);

  // Replays on until the canvas shows the picture's first `strokes` strokes: every entry before
  // the next stroke's start, or, beyond the last stroke, the whole picture. Never goes back.
  void AdvanceTo(std::int64_t strokes);
  void AdvanceToEnd() { AdvanceTo(INT64_MAX); }

  std::int64_t Strokes() const { return strokes_; }  // stroke starts replayed so far
  bool AtEnd() const { return record_ >= picture_.Count(); }

 private:
  // Entries entry_ .. end - 1 of the current record; recordEnds when end is the record's end.
  void ReplayPiece(const StrokeRecord& record, int end, bool recordEnds);

  const PictureDocument& picture_;
  PictureReplay& replay_;
  int record_ = 0;
  int entry_ = 0;  // the current record's first entry not yet replayed
  std::int64_t strokes_ = 0;
  // A copy of the current record once it is cut; its entries before skipped_ are skip codes.
  std::unique_ptr<StrokeRecord> piece_;
  int pieceOf_ = -1;
  int skipped_ = 0;
};

}  // namespace pelluma
