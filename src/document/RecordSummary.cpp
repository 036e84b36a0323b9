// Counting a record's points and strokes.
#include "document/RecordSummary.h"

namespace pelluma {

// Tallies the entries by kind up to the first empty one, remembering whether a start or code has
// passed.
RecordSummary SummarizeRecord(const StrokeRecord& record) {
  RecordSummary s;
  bool seenStartOrCode = false;
  for (const PointEntry& e : record.Points) {
    const EntryKind kind = ClassifyEntry(e);
    if (kind == EntryKind::Empty) break;
    ++s.usedEntries;
    switch (kind) {
      case EntryKind::Code:
        if (e.x == EndCode) ++s.endCodes;
        seenStartOrCode = true;
        break;
      case EntryKind::JoinedStart:
        ++s.joinedStarts;
        [[fallthrough]];
      case EntryKind::DabStart:
        ++s.strokeStarts;
        ++s.points;
        seenStartOrCode = true;
        break;
      case EntryKind::Point:
        // Point, JoinedStart, Point sets this at the first entry and gives 3 points, 1 stroke
        // start.
        if (!seenStartOrCode) s.continuesStroke = true;
        ++s.points;
        break;
      case EntryKind::Empty:
        break;
    }
  }
  // Read outside the loop, which stops at the first empty entry and may never get here.
  s.endsWithContinue = record.Points[LastPointIndex].x == ContinueCode;
  return s;
}

}  // namespace pelluma
