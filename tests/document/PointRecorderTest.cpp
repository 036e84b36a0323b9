// The point buffer: start and end codes, full blocks, paint changes and the undo.
#include <gtest/gtest.h>

#include "document/PointRecorder.h"

namespace pelluma::test {
namespace {

// Drives a PointRecorder through presses, moves and releases and checks what lands in its buffer
// and what moves on to the picture. Stroke makes the press and the moves, the tests add the
// release, store or undo they are about, and Entry and Stored read the two sides. The buffer has
// 2046 entries, the last of which, entry 2045, is kept for a code. The undo cases build their
// buffers through the same recorder calls before the last stroke is taken away.
constexpr StrokePaint Red{0, 255, 0, 0, 5};
constexpr PointEntry Empty = CodeEntry(EmptyCode);
constexpr PointEntry End = CodeEntry(EndCode);
constexpr PointEntry Continue = CodeEntry(ContinueCode);

class Recorder : public ::testing::Test {
 protected:
  // A press at (x, y) and `moves` painting moves; the release is left to the test.
  void Stroke(int moves, const StrokePaint& paint = Red, bool fromLeft = true, int x = 100, int y = 50,
              bool joined = true) {
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks in the
    // test still run and may fail too.
    ASSERT_EQ(rec.BeginStroke(picture, paint, fromLeft, x, y, joined), RecordOutcome::Ok);
    // The remainder keeps long strokes within 499 of the press, far from the limit where x is
    // clamped: move 2044 from x = 100 lies at 144.
    for (int i = 1; i <= moves; ++i) ASSERT_EQ(rec.AppendPoint(picture, x + i % 500, y), RecordOutcome::Ok);
  }
  PointEntry Entry(int i) const { return rec.PointBuffer()[static_cast<std::size_t>(i)]; }
  PointEntry Stored(int record, int i) const { return picture.Record(record).Points[static_cast<std::size_t>(i)]; }

  PictureDocument picture;
  PointRecorder rec;
};

TEST_F(Recorder, StartsEmptyAndClearedBufferHoldsOnlyEmptyCodes) {
  EXPECT_EQ(rec.PointCount(), 0);
  for (const PointEntry& e : rec.PointBuffer()) ASSERT_EQ(e, Empty);
  Stroke(3);
  rec.ClearBuffer();
  EXPECT_EQ(rec.PointCount(), 0);
  for (const PointEntry& e : rec.PointBuffer()) ASSERT_EQ(e, Empty);
}

TEST_F(Recorder, StrokeStartsCarryTheirOffsetAndReleaseWritesEndCode) {
  Stroke(2, Red, true, 100, 50, true);
  ASSERT_EQ(rec.CloseStroke(picture), RecordOutcome::Ok);
  // The first stroke took entries 0 to 2 and its end code entry 3, so this press lands in entry 4.
  // Being unjoined, it carries 0x2000 instead of 0x1000.
  Stroke(0, Red, true, 7, 9, false);
  EXPECT_EQ(Entry(0), (PointEntry{100 + 0x1000, 50 + 0x1000}));
  EXPECT_EQ(Entry(1), (PointEntry{101, 50}));
  EXPECT_EQ(Entry(3), End);
  EXPECT_EQ(Entry(4), (PointEntry{7 + 0x2000, 9 + 0x2000}));
  EXPECT_EQ(Entry(5), Empty);
  EXPECT_EQ(rec.PointCount(), 5);
  EXPECT_EQ(rec.LoadedPaint(), Red);
  EXPECT_EQ(rec.BufferFromLeft(), 1);
  EXPECT_EQ(rec.Recording(), 1);
}

TEST_F(Recorder, ReleaseWithoutRecordingWritesNothing) {
  Stroke(1);
  // Once recording is off, the release must not add an end code: the press and one move remain the
  // only two entries.
  rec.StopRecording();
  rec.CloseStroke(picture);
  EXPECT_EQ(rec.PointCount(), 2);
  EXPECT_EQ(Entry(2), Empty);
}

TEST_F(Recorder, StrokeOf2044PointsLeavesEndCodeInEntry2044AndNextPressStoresTheBlock) {
  // The press and 2043 moves fill entries 0 to 2043, so the end code still fits in entry 2044 and
  // the release has no need to store the block.
  Stroke(2043);
  rec.CloseStroke(picture);
  EXPECT_EQ(rec.PointCount(), 2045);
  EXPECT_EQ(Entry(2044), End);
  EXPECT_EQ(Entry(2045), Empty);
  EXPECT_EQ(picture.Count(), 0);

  Stroke(0, Red, true, 300, 60);
  ASSERT_EQ(picture.Count(), 1);
  EXPECT_EQ(Stored(0, 2044), End);
  // The stroke ended in entry 2044, yet the block is stored with ContinueCode, so that code alone
  // does not prove that a stroke was cut.
  EXPECT_EQ(Stored(0, 2045), Continue);
  EXPECT_EQ(rec.PointCount(), 1);
  EXPECT_EQ(Entry(0), (PointEntry{300 + 0x1000, 60 + 0x1000}));
}

TEST_F(Recorder, StrokeReaching2045EntriesGoesOnInAFreshBuffer) {
  // The press and 2044 moves use entries 0 to 2044. The block is not stored yet; that waits for
  // the next point.
  Stroke(2044);
  EXPECT_EQ(rec.PointCount(), 2045);
  EXPECT_EQ(picture.Count(), 0);
  ASSERT_EQ(rec.AppendPoint(picture, 700, 80), RecordOutcome::Ok);
  ASSERT_EQ(picture.Count(), 1);
  EXPECT_EQ(Stored(0, 2044), (PointEntry{100 + 2044 % 500, 50}));
  EXPECT_EQ(Stored(0, 2045), Continue);
  EXPECT_EQ(rec.PointCount(), 1);
  // The point that did not fit opens the fresh buffer without a start offset, which marks it as
  // the tail of a stroke begun in the stored record.
  EXPECT_EQ(Entry(0), (PointEntry{700, 80}));

  rec.CloseStroke(picture);
  EXPECT_EQ(rec.PointCount(), 2);
  EXPECT_EQ(Entry(1), End);
}

TEST_F(Recorder, ReleaseOnTheLastEntryStoresTheBlockWithEndCode) {
  Stroke(2044);
  // Only entry 2045 is left for the end code, so the release completes the block and stores it at
  // once, leaving an empty buffer.
  rec.CloseStroke(picture);
  ASSERT_EQ(picture.Count(), 1);
  EXPECT_EQ(Stored(0, 2045), End);
  EXPECT_EQ(rec.PointCount(), 0);
}

TEST_F(Recorder, StrokesWithTheSamePaintAndButtonShareOneRecord) {
  Stroke(5);
  rec.CloseStroke(picture);
  Stroke(3, Red, true, 400, 10, false);
  rec.CloseStroke(picture);
  EXPECT_EQ(picture.Count(), 0);
  // The first stroke takes 1 + 5 + 1 = 7 entries, so the second starts at entry 7; its 1 + 3 + 1 =
  // 5 entries bring the count to 12.
  EXPECT_EQ(rec.PointCount(), 12);
  rec.StoreBuffer(picture);
  ASSERT_EQ(picture.Count(), 1);
  EXPECT_EQ(Stored(0, 0), (PointEntry{100 + 0x1000, 50 + 0x1000}));
  EXPECT_EQ(Stored(0, 7), (PointEntry{400 + 0x2000, 10 + 0x2000}));
  EXPECT_EQ(Stored(0, 11), End);
  EXPECT_EQ(Stored(0, 12), Empty);
  EXPECT_EQ(Stored(0, 2045), Empty);  // stored with no code
  EXPECT_EQ(rec.PointCount(), 0);
}

TEST_F(Recorder, StoredRecordTakesTheLoadedPaintAndItsSizeTwice) {
  constexpr StrokePaint watery{12, 10, 20, 30, 9};
  Stroke(1, watery);
  rec.StoreBuffer(picture);
  ASSERT_EQ(picture.Count(), 1);
  EXPECT_EQ(picture.Record(0).Paint, watery);
  EXPECT_EQ(picture.Record(0).SecondSize, 9);
}

struct PressChange {
  // Also the suffix of the generated test name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  StrokePaint paint;
  bool fromLeft;
  // Whether the press must store the waiting buffer before it starts its own stroke.
  bool stores;
  friend void PrintTo(const PressChange& c, std::ostream* os) { *os << c.name; }
};

class PressAfterAStroke : public Recorder, public ::testing::WithParamInterface<PressChange> {};

TEST_P(PressAfterAStroke, StoresTheBufferFirstOnlyWhenPaintOrButtonDiffers) {
  Stroke(4);
  rec.CloseStroke(picture);
  const PressChange& c = GetParam();
  ASSERT_EQ(rec.BeginStroke(picture, c.paint, c.fromLeft, 20, 30, true), RecordOutcome::Ok);
  if (c.stores) {
    ASSERT_EQ(picture.Count(), 1);
    // The old buffer must be stored before the new paint is loaded; otherwise the Red stroke would
    // be recorded in the new paint.
    EXPECT_EQ(picture.Record(0).Paint, Red);
    EXPECT_EQ(Stored(0, 5), End);
    EXPECT_EQ(Stored(0, 6), Empty);
    EXPECT_EQ(rec.PointCount(), 1);
  } else {
    EXPECT_EQ(picture.Count(), 0);
    EXPECT_EQ(rec.PointCount(), 7);
  }
  EXPECT_EQ(rec.LoadedPaint(), c.paint);
  EXPECT_EQ(rec.BufferFromLeft(), c.fromLeft ? 1 : 0);
}

// Apart from Same, each case changes one value only, the numbers by just 1, so a comparison that
// skips a value fails the case named after it.
INSTANTIATE_TEST_SUITE_P(Changes, PressAfterAStroke,
                         ::testing::Values(PressChange{"Same", Red, true, false},
                                           PressChange{"Dilution", {1, 255, 0, 0, 5}, true, true},
                                           PressChange{"Red", {0, 254, 0, 0, 5}, true, true},
                                           PressChange{"Green", {0, 255, 1, 0, 5}, true, true},
                                           PressChange{"Blue", {0, 255, 0, 1, 5}, true, true},
                                           PressChange{"BrushSize", {0, 255, 0, 0, 6}, true, true},
                                           PressChange{"RightButton", Red, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, PointsFarOutsideTheWindowAreKeptClearOfTheCodes) {
  // A start is held to x = -1 at the least and a move to -256, while both stop at 4094. Thus plain
  // points end at 4094, joined starts run from 4095 to 8190 and dab starts begin at 8191, so the
  // kinds never overlap.
  Stroke(0, Red, true, -40, 20, true);
  rec.AppendPoint(picture, -300, 20);
  rec.AppendPoint(picture, 5000, 20);
  Stroke(0, Red, true, 9000, 20, false);
  EXPECT_EQ(Entry(0), (PointEntry{-1 + 0x1000, 20 + 0x1000}));
  EXPECT_EQ(Entry(1), (PointEntry{-256, 20}));
  EXPECT_EQ(Entry(2), (PointEntry{4094, 20}));
  EXPECT_EQ(Entry(3), (PointEntry{4094 + 0x2000, 20 + 0x2000}));
  EXPECT_EQ(ClassifyEntry(Entry(0)), EntryKind::JoinedStart);
  EXPECT_EQ(ClassifyEntry(Entry(1)), EntryKind::Point);
  EXPECT_EQ(ClassifyEntry(Entry(2)), EntryKind::Point);
  EXPECT_EQ(ClassifyEntry(Entry(3)), EntryKind::DabStart);
}

// The undo: the buffer before, and after RemoveLastStroke.
struct UndoCase {
  const char* name;
  bool afterFullBlock;  // the entries follow a stroke cut by a full block: they start as its tail
  std::vector<PointEntry> before;
  std::vector<PointEntry> after;
  friend void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }
};

class RemoveLastStroke : public ::testing::TestWithParam<UndoCase> {};

TEST_P(RemoveLastStroke, LeavesTheExpectedBuffer) {
  PictureDocument picture;
  PointRecorder rec;
  const UndoCase& c = GetParam();
  // Fills the buffer to 2045 entries, so the first entry of the case pushes the block into the
  // picture and begins a fresh buffer as a tail.
  if (c.afterFullBlock) {
    rec.BeginStroke(picture, Red, true, 100, 100, true);
    for (int i = 1; i < LastPointIndex; ++i) rec.AppendPoint(picture, 100, 100);
  }
  for (const PointEntry& e : c.before) {
    const int offset = ClassifyEntry(e) == EntryKind::DabStart ? DabStartOffset : JoinedStartOffset;
    // BeginStroke adds the offset itself, so it is taken off here: DabAt30 is passed as (30, 5)
    // with joined false.
    if (IsStrokeStart(e))
      rec.BeginStroke(picture, Red, true, e.x - offset, e.y - offset, offset == JoinedStartOffset);
    else if (e == End)
      rec.CloseStroke(picture);
    else
      rec.AppendPoint(picture, e.x, e.y);
  }
  // Makes sure the calls rebuilt a buffer of the intended length before the undo is judged.
  ASSERT_EQ(rec.PointCount(), static_cast<int>(c.before.size()));
  rec.RemoveLastStroke();
  ASSERT_EQ(rec.PointCount(), static_cast<int>(c.after.size()));
  // Goes through the whole buffer, since the removed entries must be set back to the empty code
  // and not merely left out of the count.
  for (int i = 0; i < PointBufferSize; ++i)
    ASSERT_EQ(rec.PointBuffer()[static_cast<std::size_t>(i)],
              i < static_cast<int>(c.after.size()) ? c.after[static_cast<std::size_t>(i)] : Empty)
        << i;
  EXPECT_EQ(picture.Count(), c.afterFullBlock ? 1 : 0);  // stored records are never touched
}

const PointEntry JoinedAt10{10 + 0x1000, 10 + 0x1000};
const PointEntry DabAt30{30 + 0x2000, 5 + 0x2000};

// The undo cuts from the last stroke start onward, with or without an end code. A tail has its
// start in a stored record, so OnlyATail loses its points but keeps one End, and a lone tail point
// stays as it is. The last two cases sit on the limit between kinds: 4094 is still a point, so the
// whole stroke goes, while -1 + 0x1000 = 4095 is a start.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveLastStroke,
    ::testing::Values(
        UndoCase{
            "LastOfTwoStrokes", false, {JoinedAt10, {11, 10}, End, DabAt30, {31, 5}, End}, {JoinedAt10, {11, 10}, End}},
        UndoCase{"UnfinishedStroke", false, {JoinedAt10, {11, 10}, End, DabAt30, {31, 5}}, {JoinedAt10, {11, 10}, End}},
        UndoCase{"OnlyStroke", false, {DabAt30, {31, 5}, End}, {}},
        UndoCase{"StrokeAfterATail", true, {{40, 40}, End, DabAt30}, {{40, 40}, End}},
        UndoCase{"OnlyATail", true, {{40, 40}, {41, 40}, {42, 41}, End}, {End}},
        UndoCase{"SingleEntry", true, {{40, 40}}, {{40, 40}}}, UndoCase{"Empty", false, {}, {}},
        // A point dragged far to the right of the window is not a stroke start.
        UndoCase{"PointNearTheCodeLimit", false, {JoinedAt10, {4050, 10}, {4094, 10}}, {}},
        UndoCase{"StartAtTheLeftEdge", false, {JoinedAt10, End, {-1 + 0x1000, 3 + 0x1000}, {2, 3}}, {JoinedAt10, End}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelluma::test
