// The banded replay's controls: progress, cancelling, the changed rectangle and few threads.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "painting/BandedReplay.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/RandomPictures.h"
#include "painting/StepRows.h"

namespace pelluma {
namespace {

using namespace pelluma::test;

// Strings the records of 40 seeded pictures into one, in seed order; each record is copied because
// p is gone after its turn of the loop.
PictureDocument BigPicture() {
  PictureDocument picture;
  for (int seed = 0; seed < 40; ++seed) {
    const RandomPicture p = MakeRandomPicture(std::uint64_t(seed));
    for (int i = 0; i < p.picture.Count(); ++i) picture.Append(std::make_unique<StrokeRecord>(p.picture.Record(i)));
  }
  return picture;
}

TEST(BandedReplay, ReportsProgressUpToEveryRecordAndMarksWhatItPainted) {
  const PictureDocument picture = BigPicture();
  Client serial, banded;
  PictureReplay(serial.Target()).ReplayPicture(picture);
  // Drops what is marked so far, so the last check sees only the marks the replay itself makes.
  banded.pixels.TakeDirty();
  std::vector<std::pair<int, int>> reports;
  ReplayControl control;
  control.progress = [&](int done, int total) { reports.emplace_back(done, total); };
  const ReplayEnd end = ReplayInBands(banded.pixels, Discs(), Strip, picture, 0, {}, control);
  EXPECT_TRUE(end.completed);
  EXPECT_TRUE(SamePixels(serial.pixels, banded.pixels));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(picture.Count(), picture.Count()));
  // Two reports may carry the same count, but the count must not fall from one to the next.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].first, reports[i].first);
  EXPECT_TRUE(DirtyCovers(Client().pixels, banded.pixels));
}

TEST(BandedReplay, ACancelledReplayStopsAndSaysSo) {
  const PictureDocument picture = BigPicture();
  Client c;
  // Set before the replay starts, so the outcome does not hang on thread timing.
  std::atomic<bool> cancel{true};
  ReplayControl control;
  control.cancel = &cancel;
  // Starts at -1 so that the 0 expected below proves progress was reported at least once.
  int lastDone = -1;
  control.progress = [&](int done, int) { lastDone = done; };
  const ReplayEnd end = ReplayInBands(c.pixels, Discs(), Strip, picture, 0, {}, control);
  EXPECT_FALSE(end.completed);
  EXPECT_EQ(lastDone, 0);
  EXPECT_TRUE(c.Painted().empty());
}

TEST(BandedReplay, OneThreadOrAnEmptyPictureWorkToo) {
  Client c;
  ReplayControl one;
  one.threads = 1;
  // With no records to replay, the joined count 1 and the delta {3, 4} handed in must come back
  // unchanged.
  const ReplayEnd end = ReplayInBands(c.pixels, Discs(), Strip, PictureDocument(), 1, {3, 4}, one);
  EXPECT_TRUE(end.completed);
  EXPECT_EQ(end.strokeJoined, 1);
  EXPECT_EQ(end.delta, (SegmentDelta{3, 4}));
  EXPECT_TRUE(c.Painted().empty());
  EXPECT_GE(ReplayThreadCount(), 1);
}

// The rows a band relies on to leave a step out: every row the step writes lies in them.
TEST(StepRows, HoldEveryRowAStepWrites) {
  PictureRandom r(99);
  Client c;
  int painted = 0;
  for (int n = 0; n < 4000; ++n) {
    const StrokePaint paint{std::uint8_t(r.In(0, 1) ? 0 : r.In(1, 60)), 10, 20, 30, std::uint8_t(r.In(0, 255))};
    // About one coordinate in ten lies far out. With at most three offsets of 400 added below,
    // values stay within -4200 to 5200, which fits an int16_t.
    const auto coordinate = [&](int lo, int hi) { return std::int16_t(r.In(0, 9) == 0 ? r.In(-3000, 4000) : r.In(lo, hi)); };
    const std::int16_t X = coordinate(-100, 1100), Y = coordinate(-100, 600);
    const int reach = r.In(0, 3) == 0 ? 400 : paint.BrushSize + 2;
    StrokeHistory h;
    h.Restart({std::int16_t(X + r.In(-reach, reach)), std::int16_t(Y + r.In(-reach, reach))});
    // Each move is drawn on its own, so the history holds one, two or three points.
    if (r.In(0, 1)) h.MoveOn({std::int16_t(h.Prev1.x + r.In(-reach, reach)), std::int16_t(h.Prev1.y + r.In(-reach, reach))});
    if (r.In(0, 1)) h.MoveOn({std::int16_t(h.Prev1.x + r.In(-reach, reach)), std::int16_t(h.Prev1.y + r.In(-reach, reach))});
    const bool joined = r.In(0, 4) != 0;
    // The pixels pile up over all steps, but the marks are emptied here so that Dirty() below
    // covers this step alone.
    c.pixels.TakeDirty();
    SegmentDelta delta;
    PaintStep(c.Target(), paint, WateryMix(MixPaintOf(paint)), joined, h, X, Y, delta);
    const PixelArray::Rect written = c.pixels.Dirty();
    if (written.Empty()) continue;
    ++painted;
    const RowSpan rows = StepRows(c.pixels.Width(), c.pixels.Height(), Strip, Discs(), paint.BrushSize, joined, h, X, Y);
    // The span may be wider than what was written but not narrower: rows from 8 pass for a top of
    // 10, rows from 11 fail.
    ASSERT_LE(rows.lo, written.top) << n;
    ASSERT_GE(rows.hi, written.bottom) << n;
  }
  // Steps that write nothing are skipped above, so this keeps the test from passing with hardly a
  // step compared.
  EXPECT_GT(painted, 1000);
}

}  // namespace
}  // namespace pelluma
