// The tiled replay's controls: progress, cancelling, the changed rectangle, few threads and
// the tiles it chooses.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "document/PointRecorder.h"
#include "painting/BandCuts.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/RandomPictures.h"
#include "painting/TiledReplay.h"
#include "painting/UsableCores.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

#if PELLUMA_SINGLE_THREAD
constexpr bool WithThreads = false;  // the web page's build: every replay in one tile
#else
constexpr bool WithThreads = true;
#endif

PictureDocument BigPicture() {
  PictureDocument picture;
  for (int seed = 0; seed < 40; ++seed) {
    const RandomPicture p = MakeRandomPicture(std::uint64_t(seed));
    for (int i = 0; i < p.picture.Count(); ++i) picture.Append(std::make_unique<StrokeRecord>(p.picture.Record(i)));
  }
  return picture;
}

// Eight straight strokes of a 253-pixel brush across the canvas in 12-pixel steps, each its own
// record; dilution 0 is opaque.
PictureDocument BigBrushStrokes(std::uint8_t dilution) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  for (int s = 0; s < 8; ++s) {
    recorder.BeginStroke(picture, {dilution, 30, 60, 200, 253}, true, 60 + 20 * s, 40 + 50 * s, true);
    for (int x = 72 + 20 * s; x < 900; x += 12) recorder.AppendPoint(picture, x, 40 + 50 * s + (x - 60) / 8);
    recorder.CloseStroke(picture);
  }
  (void)recorder.StoreBuffer(picture);
  return picture;
}

// The serial replay joins a big opaque dab's short steps line by line, which tiles working out
// the same steps again do not beat; watery paint is shared out.
TEST(TiledReplay, ReplaysBigOpaqueDabsInShortStepsInOneTileAndSharesOutWateryOnes) {
  const PictureDocument opaque = BigBrushStrokes(0), watery = BigBrushStrokes(8);
  EXPECT_EQ(ReplayTileCount(opaque, Strip, 1024, 728, 15), 1);
  EXPECT_GT(ReplayTileCount(watery, Strip, 1024, 728, 15), 1);
  EXPECT_EQ(ReplayTileCount(watery, Strip, 1024, 728, 1), 1);
  PictureDocument both(LargestPictureCapacity, 50);
  for (const PictureDocument* p : {&opaque, &watery})
    for (int i = 0; i < p->Count(); ++i) both.Append(std::make_unique<StrokeRecord>(p->Record(i)));
  EXPECT_GT(ReplayTileCount(both, Strip, 1024, 728, 15), 1);
}

// The same brush in strokes down the canvas, 12-pixel steps.
PictureDocument BigBrushStrokesDown(std::uint8_t dilution) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  for (int s = 0; s < 8; ++s) {
    recorder.BeginStroke(picture, {dilution, 30, 60, 200, 253}, true, 60 + 120 * s, 10, true);
    for (int y = 22; y < Strip - 10; y += 12) recorder.AppendPoint(picture, 60 + 120 * s + y / 8, y);
    recorder.CloseStroke(picture);
  }
  (void)recorder.StoreBuffer(picture);
  return picture;
}

// A big brush's step works out every line across its way again in each tile along it: strokes
// along rows are cut into bands of whole rows, strokes down the canvas into columns, and both
// give the serial replay's pixels.
TEST(TiledReplay, CutsBigBrushStrokesAcrossTheirWay) {
  struct Case {
    PictureDocument picture;
    bool alongRows;
  };
  Case cases[] = {{BigBrushStrokes(8), true}, {BigBrushStrokesDown(8), false}};
  for (const Case& c : cases) {
    Client serial, tiled;
    PictureReplay(serial.Target()).ReplayPicture(c.picture);
    ReplayControl fifteen;
    fifteen.threads = 15;
    const ReplayEnd end = ReplayInTiles(tiled.pixels, Discs(), Strip, c.picture, 0, {}, fifteen);
    EXPECT_TRUE(SamePixels(serial.pixels, tiled.pixels));
    if (!WithThreads) continue;  // one tile, whatever is asked
    EXPECT_GE(end.tiles, 8);
    EXPECT_EQ(end.tiles, end.tileRows * end.tileColumns);
    EXPECT_LE(c.alongRows ? end.tileColumns : end.tileRows, 2) << end.tileRows << " x " << end.tileColumns;
  }
}

// A few small strokes are painted by one tile without working out the summaries, whatever the
// threads.
TEST(TiledReplay, LittlePaintingTakesOneTile) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  recorder.BeginStroke(picture, {4, 30, 60, 200, 3}, true, 10, 10, true);
  for (int x = 11; x < 900; ++x) recorder.AppendPoint(picture, x, 10 + x / 4);
  recorder.CloseStroke(picture);
  (void)recorder.StoreBuffer(picture);
  EXPECT_EQ(ReplayTileCount(picture, Strip, 1024, 728, 15), 1);
  Client serial, tiled;
  PictureReplay(serial.Target()).ReplayPicture(picture);
  ChooseReplayThreads(15);
  EXPECT_EQ(ReplayInTiles(tiled.pixels, Discs(), Strip, picture).tiles, 1);
  ChooseReplayThreads(0);
  EXPECT_TRUE(SamePixels(serial.pixels, tiled.pixels));
}

TEST(TiledReplay, ReportsProgressUpToEveryRecordAndMarksWhatItPainted) {
  const PictureDocument picture = BigPicture();
  Client serial, banded;
  PictureReplay(serial.Target()).ReplayPicture(picture);
  banded.pixels.TakeDirty();
  std::vector<std::pair<int, int>> reports;
  ReplayControl control;
  control.progress = [&](int done, int total) { reports.emplace_back(done, total); };
  const ReplayEnd end = ReplayInTiles(banded.pixels, Discs(), Strip, picture, 0, {}, control);
  EXPECT_TRUE(end.completed);
  EXPECT_TRUE(SamePixels(serial.pixels, banded.pixels));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(picture.Count(), picture.Count()));
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1].first, reports[i].first);
  EXPECT_TRUE(DirtyCovers(Client().pixels, banded.pixels));
}

TEST(TiledReplay, ACancelledReplayStopsAndSaysSo) {
  const PictureDocument picture = BigPicture();
  Client c;
  std::atomic<bool> cancel{true};
  ReplayControl control;
  control.cancel = &cancel;
  int lastDone = -1;
  control.progress = [&](int done, int) { lastDone = done; };
  const ReplayEnd end = ReplayInTiles(c.pixels, Discs(), Strip, picture, 0, {}, control);
  EXPECT_FALSE(end.completed);
  EXPECT_EQ(lastDone, 0);
  EXPECT_TRUE(c.Painted().empty());
}

// A record's points: a joined start at (x, y) and `count` steps of up to `step` pixels either
// way, kept within the columns and rows of `bounds` (left, top, right, bottom).
struct WalkBounds {
  int left, top, right, bottom;
};
PointBlock WalkPoints(PictureRandom& r, int x, int y, int count, int step, WalkBounds bounds) {
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  points[0] = {std::int16_t(x + JoinedStartOffset), std::int16_t(y + JoinedStartOffset)};
  for (int i = 1; i <= count; ++i) {
    x = std::clamp(x + r.In(-step, step), bounds.left, bounds.right);
    y = std::clamp(y + r.In(-step, step), bounds.top, bounds.bottom);
    points[std::size_t(i)] = {std::int16_t(x), std::int16_t(y)};
  }
  return points;
}

// Long records and short ones take turns: a tile that passes a long record by, or paints only
// part of it, must leave the short one after it its own state and paint only its steps.
TEST(TiledReplay, ShortRecordsAfterLongOnesPaintOnlyTheirOwnSteps) {
  PictureRandom r(7);
  PictureDocument picture;
  for (int k = 0; k < 90; ++k) {
    const int x = r.In(0, 1023), y = r.In(0, 507);
    const int count = k % 3 == 0 ? r.In(300, LastPointIndex - 1) : r.In(1, 5);
    const PointBlock points = WalkPoints(r, x, y, count, 9, {-20, -20, 1040, 520});
    const StrokePaint paint{std::uint8_t(r.In(1, 30)), std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255)),
                            std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(2, 40))};
    picture.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, points));
  }
  Client serial, banded;
  PictureReplay(serial.Target()).ReplayPicture(picture);
  ReplayControl four;
  four.threads = 4;
  ReplayInTiles(banded.pixels, Discs(), Strip, picture, 0, {}, four);
  EXPECT_TRUE(SamePixels(serial.pixels, banded.pixels));
}

// Records full of points: the threads summarise them together as they come, and the one that
// cuts the tiles hands them to the others, with the calling thread painting too or reporting
// progress.
TEST(TiledReplay, LongRecordsSummarisedTogetherGiveTheSerialPixels) {
  PictureRandom r(11);
  PictureDocument picture;
  for (int k = 0; k < 40; ++k) {
    const int x = r.In(0, 1023), y = r.In(0, 407);
    const PointBlock points = WalkPoints(r, x, y, LastPointIndex - 1, 6, {-50, -50, 1074, 460});
    const StrokePaint paint{std::uint8_t(k % 2 * r.In(1, 30)), std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255)),
                            std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(2, 60))};
    picture.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, points));
  }
  Client serial;
  PictureReplay(serial.Target()).ReplayPicture(picture);
  for (const bool reporting : {false, true}) {
    Client tiled;
    ReplayControl control;
    control.threads = 15;
    int reports = 0;
    if (reporting) control.progress = [&](int, int) { ++reports; };
    const ReplayEnd end = ReplayInTiles(tiled.pixels, Discs(), Strip, picture, 0, {}, control);
    EXPECT_TRUE(end.completed);
    EXPECT_EQ(end.tiles > 1, WithThreads);
    EXPECT_TRUE(SamePixels(serial.pixels, tiled.pixels)) << reporting;
    EXPECT_EQ(reports > 0, reporting);
  }
}

TEST(TiledReplay, OneThreadOrAnEmptyPictureWorkToo) {
  Client c;
  ReplayControl one;
  one.threads = 1;
  const ReplayEnd end = ReplayInTiles(c.pixels, Discs(), Strip, PictureDocument(), 1, {3, 4}, one);
  EXPECT_TRUE(end.completed);
  EXPECT_TRUE(end.strokeJoined);
  EXPECT_EQ(end.delta, (SegmentDelta{3, 4}));
  EXPECT_TRUE(c.Painted().empty());
  EXPECT_GE(ReplayThreadCount(), 1);
}

// The cores the process may use follow its affinity mask, and a quota's cores are rounded up.
TEST(UsableCores, FollowTheAffinityAndTheQuota) {
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_GE(UsableCores(), 1);
  EXPECT_LE(UsableCores(), CPU_COUNT(&set));
  struct Case {
    const char* text;
    std::optional<int> cores;
  };
  const Case cases[] = {{"max 100000\n", std::nullopt}, {"100000 100000\n", 1},     {"150000 100000", 2},
                        {"50000 100000\n", 1},          {"1500000 100000", 15},     {"", std::nullopt},
                        {"0 100000", std::nullopt},     {"x 100000", std::nullopt}, {"100000", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CoresOfCpuMax(c.text), c.cores) << c.text;
}

// The free cores: the online processors less the other running threads (the reader counts
// itself), within 1 and the usable cores; a text that cannot be read leaves the usable cores.
TEST(FreeCores, AreTheOnlineProcessorsLessTheOtherRunningThreads) {
  struct Case {
    const char* text;
    int online, usable, free;
  };
  const Case cases[] = {{"0.10 0.20 0.30 1/300 4242\n", 15, 15, 15},
                        {"9.0 9.0 9.0 6/300 4242\n", 15, 15, 10},
                        {"40.0 30.0 20.0 40/900 1\n", 15, 15, 1},
                        {"1.0 1.0 1.0 3/300 1\n", 64, 4, 4},
                        {"0.10 0.20 0.30 x/300 1", 15, 8, 8},
                        {"", 15, 8, 8},
                        {"0.10 0.20 0.30", 15, 8, 8},
                        {"0.1 0.2 0.3 0/3 1", 15, 8, 8}};
  for (const Case& c : cases) EXPECT_EQ(FreeCoresOf(c.text, c.online, c.usable), c.free) << c.text;
  EXPECT_GE(FreeCores(), 1);
  EXPECT_LE(FreeCores(), UsableCores());
}

TEST(TiledReplay, AChosenThreadCountHoldsUntilItIsCleared) {
#if PELLUMA_SINGLE_THREAD
  // Without threads every replay has one band, whatever is chosen.
  ChooseReplayThreads(3);
  EXPECT_EQ(ReplayThreadCount(), 1);
  ChooseReplayThreads(0);
  EXPECT_EQ(ReplayThreadCount(), 1);
#else
  const int usable = ReplayThreadCount();
  ChooseReplayThreads(3);
  EXPECT_EQ(ReplayThreadCount(), 3);
  ChooseReplayThreads(0);
  EXPECT_EQ(ReplayThreadCount(), usable);
  EXPECT_EQ(usable, UsableCores());
#endif
}

// The bands are cut where the work is: narrow bands over busy rows, wide ones over empty rows,
// never narrower than the fewest rows asked for, and fewer bands where the rows are too few.
TEST(BandCuts, ShareTheWorkOutEvenlyWithinTheNarrowestBand) {
  struct Case {
    std::vector<long> work;
    int bands, minRows;
    std::vector<int> tops;
  };
  const auto rows = [](int n, long busy, int busyRows) {
    std::vector<long> w(std::size_t(n), 0);
    for (int y = 0; y < busyRows; ++y) w[std::size_t(y)] = busy;
    return w;
  };
  const Case cases[] = {
      {rows(100, 5, 100), 4, 8, {0, 25, 50, 75, 100}},
      {rows(100, 0, 0), 4, 8, {0, 25, 50, 75, 100}},
      {rows(100, 1000, 20), 4, 8, {0, 8, 16, 24, 100}},
      {rows(100, 1000, 40), 2, 1, {0, 21, 100}},  // the empty rows count a little too
      {rows(20, 5, 20), 5, 8, {0, 10, 20}},
      {rows(5, 5, 5), 3, 8, {0, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(CutRowsByWork(c.work, c.bands, c.minRows), c.tops) << c.tops.size();
}

}  // namespace
}  // namespace pelluma::test
