// The stroke-by-stroke replay: pieces replayed in sequence paint what the whole records paint,
// and a stop after N strokes shows exactly the entries before the next stroke's start.
#include <gtest/gtest.h>

#include <random>

#include "timelapse/FramePlan.h"
#include "timelapse/ReplayCanvas.h"
#include "timelapse/StrokeCursor.h"
#include "timelapse/TimelapseTestSupport.h"

namespace pelluma {
namespace {

using testing::RandomPicture;
using testing::RgbRows;

constexpr int Width = 160, Height = 130;
constexpr std::int16_t Strip = 120;
constexpr CanvasShape Shape{Width, Height, Strip};

bool SameCanvas(ReplayCanvas& a, ReplayCanvas& b) { return RgbRows(a.Pixels(), Height) == RgbRows(b.Pixels(), Height); }

// The picture cut, independently of the cursor, before its (strokes + 1)-th stroke start.
PictureDocument FirstStrokes(const PictureDocument& picture, std::int64_t strokes) {
  return testing::CutBefore(picture, strokes, IsStrokeStart);
}

TEST(StrokeCursor, PiecesInSequencePaintWhatTheWholeRecordsPaint) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const PictureDocument picture = RandomPicture(seed);
    ReplayCanvas whole(Shape), pieces(Shape);
    whole.Replay().ReplayPicture(picture);
    StrokeCursor cursor(picture, pieces.Replay());
    std::mt19937 random(seed);
    while (!cursor.AtEnd()) cursor.AdvanceTo(cursor.Strokes() + std::uniform_int_distribution<int>(0, 3)(random));
    EXPECT_TRUE(SameCanvas(whole, pieces)) << "seed " << seed;
    EXPECT_EQ(cursor.Strokes(), TallyStrokes(picture).strokes) << "seed " << seed;
    // What a later repaint would go on with is the same too.
    EXPECT_EQ(whole.Replay().History(), pieces.Replay().History()) << "seed " << seed;
    EXPECT_EQ(whole.Replay().StrokeJoined(), pieces.Replay().StrokeJoined()) << "seed " << seed;
    EXPECT_EQ(whole.Replay().Delta().Dx, pieces.Replay().Delta().Dx) << "seed " << seed;
    EXPECT_EQ(whole.Replay().Delta().Dy, pieces.Replay().Delta().Dy) << "seed " << seed;
  }
}

// Stops the cursor at random counts from 0 to total + 1, rising by 1 to total / parts (at least
// 2), and checks each against a replay of the picture cut there from the start.
template <class Advance, class Cut>
void CheckStops(std::uint32_t seed, std::int64_t total, std::int64_t parts, ReplayCanvas& walked, Advance advance,
                Cut cut) {
  std::mt19937 random(seed);
  const int step = int(std::max<std::int64_t>(2, total / parts));
  for (std::int64_t n = std::uniform_int_distribution<int>(0, 2)(random); n <= total + 1;
       n += std::uniform_int_distribution<int>(1, step)(random)) {
    advance(n);
    ReplayCanvas reference(Shape);
    reference.Replay().ReplayPicture(cut(n));
    ASSERT_TRUE(SameCanvas(walked, reference)) << "seed " << seed << ", after " << n << " of " << total;
  }
}

TEST(StrokeCursor, AStopShowsTheEntriesBeforeTheNextStrokeStart) {
  for (std::uint32_t seed = 100; seed < 130; ++seed) {
    const PictureDocument picture = RandomPicture(seed);
    ReplayCanvas walked(Shape);
    StrokeCursor cursor(picture, walked.Replay());
    // About eight stops a picture.
    ASSERT_NO_FATAL_FAILURE(CheckStops(
        seed, TallyStrokes(picture).strokes, 4, walked, [&](std::int64_t n) { cursor.AdvanceTo(n); },
        [&](std::int64_t n) { return FirstStrokes(picture, n); }));
  }
}

TEST(StrokeCursor, AStopAfterNPaintedPointsShowsThePictureCutThere) {
  for (std::uint32_t seed = 200; seed < 240; ++seed) {
    const PictureDocument picture = RandomPicture(seed);
    const std::int64_t points = TallyStrokes(picture).paintedPoints;
    ReplayCanvas walked(Shape);
    StrokeCursor cursor(picture, walked.Replay());
    // Stops inside strokes and records, at record ends and beyond the last point.
    ASSERT_NO_FATAL_FAILURE(CheckStops(
        seed, points, 5, walked,
        [&](std::int64_t n) {
          cursor.AdvanceToPainted(n);
          EXPECT_EQ(cursor.Painted(), std::min(n, points));
        },
        [&](std::int64_t n) { return testing::FirstPainted(picture, n); }));
    cursor.AdvanceToEnd();
    ReplayCanvas whole(Shape);
    whole.Replay().ReplayPicture(picture);
    EXPECT_TRUE(SameCanvas(walked, whole)) << "seed " << seed;
  }
}

TEST(StrokeCursor, AStrokeCarriedIntoTheNextRecordStopsAtItsEndNotAtTheRecordsEnd) {
  // Stroke 1 runs from record 1 into record 2, where stroke 2 starts.
  PointBlock first, second;
  first.fill(CodeEntry(EmptyCode));
  second.fill(CodeEntry(EmptyCode));
  first[0] = {10 + JoinedStartOffset, 10 + JoinedStartOffset};
  for (int i = 1; i < LastPointIndex; ++i) first[std::size_t(i)] = {std::int16_t(10 + i % 100), 20};
  first[LastPointIndex] = CodeEntry(ContinueCode);
  second[0] = {110, 60};
  second[1] = CodeEntry(EndCode);
  second[2] = {40 + DabStartOffset, 90 + DabStartOffset};
  second[3] = CodeEntry(EndCode);
  const StrokePaint paint{0, 0, 0, 255, 5};
  PictureDocument picture;
  picture.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, first));
  picture.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, second));

  ReplayCanvas canvas(Shape);
  StrokeCursor cursor(picture, canvas.Replay());
  cursor.AdvanceTo(1);
  EXPECT_EQ(canvas.Pixels().Get(110, 60), Rgb(0, 0, 255));  // the carried-over step, in blue
  EXPECT_EQ(canvas.Pixels().Get(40, 90), White);            // not the dab of stroke 2
  cursor.AdvanceTo(2);
  EXPECT_EQ(canvas.Pixels().Get(40, 90), Rgb(0, 0, 255));
  EXPECT_TRUE(cursor.AtEnd());
}

}  // namespace
}  // namespace pelluma
