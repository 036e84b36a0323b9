/*
 * Walks a picture's records entry by entry, counting strokes and painted entries, and hands the
 * PictureReplay whole records or pieces of them. The two public ways to advance differ only in the
 * test that stops the walk; record_ and entry_ keep the place, so a call continues where the last
 * one stopped.
 */
#include "timelapse/StrokeCursor.h"

#include <algorithm>

namespace pelluma {

int ReplayedEntries(const StrokeRecord& record) {
  const auto& p = record.Points;
  return int(std::find_if(p.begin(), p.end(), [](PointEntry e) { return ClassifyEntry(e) == EntryKind::Empty; }) -
             p.begin());
}

StrokeCursor::StrokeCursor(const PictureDocument& picture, PictureReplay& replay, const StrokeRecord* after)
    : picture_(picture), replay_(replay), after_(after) {}

template <class StopBefore>
void StrokeCursor::AdvanceUntil(StopBefore&& stopBefore) {
  while (!AtEnd()) {
    const StrokeRecord& record = Record(record_);
    const int end = ReplayedEntries(record);
    for (int i = entry_; i < end; ++i) {
      const PointEntry e = record.Points[std::size_t(i)];
      // Tested before e is counted, so the entry stopped at is counted only once a later call
      // passes it.
      if (stopBefore(e)) {
        if (i > entry_) ReplayPiece(record, i, false);
        entry_ = i;
        return;
      }
      strokes_ += IsStrokeStart(e);
      painted_ += IsPaintedEntry(e);
    }
    ReplayPiece(record, end, true);
    ++record_;
    entry_ = 0;
  }
}

void StrokeCursor::AdvanceTo(std::int64_t strokes) {
  AdvanceUntil([&](PointEntry e) { return strokes_ >= strokes && IsStrokeStart(e); });
}

void StrokeCursor::AdvanceToPainted(std::int64_t points) {
  AdvanceUntil([&](PointEntry e) { return painted_ >= points && IsPaintedEntry(e); });
}

void StrokeCursor::ReplayPiece(const StrokeRecord& record, int end, bool recordEnds) {
  if (entry_ == 0 && recordEnds) {  // the record whole, the usual case
    replay_.ReplayRecord(record);
    return;
  }
  if (pieceOf_ != record_) {
    if (!piece_)
      piece_ = std::make_unique<StrokeRecord>(record);
    else
      *piece_ = record;
    pieceOf_ = record_;
    skipped_ = 0;
  }
  PointBlock& points = piece_->Points;
  // Cut at 5 and then at 9, the second piece has entries 0 to 4 blanked, 5 to 8 live and entry 9
  // empty.
  std::fill(points.begin() + skipped_, points.begin() + entry_, CodeEntry(EndCode));
  skipped_ = entry_;
  if (recordEnds) {
    replay_.ReplayRecord(*piece_);
    return;
  }
  // Both are saved before either is overwritten, since end may be LastPointIndex; they are put
  // back because the next piece reuses this copy.
  const PointEntry atEnd = points[std::size_t(end)], last = points[LastPointIndex];
  points[std::size_t(end)] = CodeEntry(EmptyCode);
  points[LastPointIndex] = CodeEntry(ContinueCode);  // at the last entry it ends the piece all the same
  replay_.ReplayRecord(*piece_);
  points[LastPointIndex] = last;
  points[std::size_t(end)] = atEnd;
}

}  // namespace pelluma
