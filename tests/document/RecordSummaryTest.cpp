// Counting a record's points and strokes as the replay would read them.
#include <gtest/gtest.h>

#include "document/PointRecorder.h"
#include "document/RecordSummary.h"

namespace pelluma::test {
namespace {

// Builds records by hand or through the recorder and checks the counts SummarizeRecord draws from
// them. RecordOf lays the given entries at the front of a block of empty codes and sets the last
// entry only when a code is passed.
StrokeRecord RecordOf(std::vector<PointEntry> entries, std::int16_t last = EmptyCode) {
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  std::copy(entries.begin(), entries.end(), points.begin());
  if (last != EmptyCode) points[LastPointIndex] = CodeEntry(last);
  return StrokeRecord({0, 1, 2, 3, 4}, 4, points);
}

TEST(RecordSummary, CountsStartsPointsAndCodes) {
  // Starts count as points too: two starts and two moves give 4, and the two end codes bring the
  // used entries to 6.
  const RecordSummary s = SummarizeRecord(RecordOf(
      {{0x1000 + 5, 0x1000 + 5}, {6, 6}, {7, 7}, CodeEntry(EndCode), {0x2000 + 9, 0x2000 + 1}, CodeEntry(EndCode)}));
  EXPECT_EQ(s.usedEntries, 6);
  EXPECT_EQ(s.points, 4);
  EXPECT_EQ(s.strokeStarts, 2);
  EXPECT_EQ(s.joinedStarts, 1);
  EXPECT_EQ(s.endCodes, 2);
  EXPECT_FALSE(s.continuesStroke);
  EXPECT_FALSE(s.endsWithContinue);
}

TEST(RecordSummary, TailOfAStrokeAndItsContinuation) {
  // The first entry has no start offset, hence a continued stroke. The code in the last entry lies
  // beyond the empty ones and is not counted as used.
  const RecordSummary s = SummarizeRecord(RecordOf({{3, 3}, {4, 4}, {0x1000 + 1, 0x1000 + 1}}, ContinueCode));
  EXPECT_TRUE(s.continuesStroke);
  EXPECT_TRUE(s.endsWithContinue);
  EXPECT_EQ(s.points, 3);
  EXPECT_EQ(s.strokeStarts, 1);
  EXPECT_EQ(s.usedEntries, 3);
}

TEST(RecordSummary, PointAtMinus257EndsTheRecordAndAFullRecordIsReadToTheEnd) {
  const RecordSummary cut = SummarizeRecord(RecordOf({{0x1000 + 1, 0x1000 + 1}, {-257, 40}, {5, 5}}));
  EXPECT_EQ(cut.usedEntries, 1);
  EXPECT_EQ(cut.points, 1);

  PictureDocument picture;
  PointRecorder rec;
  rec.BeginStroke(picture, {}, true, 1, 1, false);
  // The last of these 2045 moves finds the buffer full and stores it, so record 0 holds 2045
  // points and the continue code.
  for (int i = 0; i < LastPointIndex; ++i) rec.AppendPoint(picture, 2, 2);
  const RecordSummary full = SummarizeRecord(picture.Record(0));
  EXPECT_EQ(full.usedEntries, PointBufferSize);
  EXPECT_EQ(full.points, 2045);
  EXPECT_EQ(full.strokeStarts, 1);
  EXPECT_EQ(full.joinedStarts, 0);
  EXPECT_TRUE(full.endsWithContinue);
}

}  // namespace
}  // namespace pelluma::test
