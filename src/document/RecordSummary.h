// What a stored record holds, counted the way the replay reads it: for tools and checks.
#pragma once
#include "document/StrokeRecord.h"

namespace pelluma {

struct RecordSummary {
  int usedEntries = 0;   // entries before the first EmptyCode (all 2046 when there is none)
  int points = 0;        // stroke starts and ordinary points
  int strokeStarts = 0;  // joined and dab starts
  int joinedStarts = 0;
  int endCodes = 0;
  // Its first points carry on a stroke begun in an earlier record (no start code before them).
  bool continuesStroke = false;
  // Entry 2045 holds ContinueCode: the last stroke goes on in the next record.
  bool endsWithContinue = false;
};

RecordSummary SummarizeRecord(const StrokeRecord& record);

}  // namespace pelluma
