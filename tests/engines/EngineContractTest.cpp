// What both engines share: the parity each accepts, the lowering of Size, and the choice
// between a short step, a long step and no step at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "palette/StripLayout.h"

namespace pelluma::test {
namespace {

TEST(EngineContract, EachEngineRefusesTheOtherParityWithSizeUnchanged) {
  RecordingRuns runs(WindowStripTop);
  for (std::int16_t size : {0, 2, 4, 252}) {
    std::int16_t sz = size;
    const DiscRow row = RowFor(size);
    EXPECT_EQ(OddSegmentEngine(runs, {110, 100, 100, 100, 9999, 9999, 9999, 9999}, sz, WindowStripTop, row),
              EngineResult::Done);
    EXPECT_EQ(sz, size);
  }
  for (std::int16_t size : {1, 3, 253}) {
    std::int16_t sz = size;
    const DiscRow row = RowFor(size);
    EXPECT_EQ(EvenSegmentEngine(runs, {110, 100, 100, 100, 9999, 9999, 9999, 9999}, sz, WindowStripTop, row),
              EngineResult::Done);
    EXPECT_EQ(sz, size);
  }
  EXPECT_TRUE(runs.pixels.empty());
  EXPECT_TRUE(runs.passes.empty());
}

// A unit step paints only the new part of the current dab, in the cap pass alone: the new
// column of the size 2 square, the new part of the size 3 plus.
TEST(EngineContract, AUnitStepPaintsOnlyTheNewPartOfTheDab) {
  struct Case {
    int size;
    std::vector<Pixel> pixels;
  };
  const Case cases[] = {{2, {{102, 100}, {102, 101}}}, {3, {{101, 99}, {102, 100}, {101, 101}}}};
  for (const Case& c : cases) {
    int size = 0;
    RecordingRuns runs(WindowStripTop);
    EXPECT_EQ(RunEngine(runs, {.X = 101, .Y = 100, .X1 = 100, .Y1 = 100, .size = c.size}, &size), EngineResult::Done);
    EXPECT_EQ(size, c.size - 1);
    EXPECT_EQ(runs.pixels, c.pixels) << c.size;
    EXPECT_EQ(runs.passes, std::vector<Pass>{Pass::Cap}) << c.size;
  }
}

TEST(EngineContract, ShortUpToSizeLongBeyond) {
  struct Case {
    int dx, dy, size;
    EngineResult result;
  };
  constexpr EngineResult Done = EngineResult::Done, Stamp = EngineResult::StampDab;
  const Case cases[] = {
      {5, 0, 5, Done},   {6, 0, 5, Stamp},   {-5, 2, 5, Done},     {-6, 2, 5, Stamp},
      {1, 17, 17, Done}, {0, 18, 17, Stamp}, {3, -253, 253, Done}, {-3, -254, 253, Stamp},
      {4, 0, 4, Done},   {5, 0, 4, Stamp},   {-2, 1, 2, Done},     {-3, 1, 2, Stamp},
      {1, 16, 16, Done}, {0, 17, 16, Stamp}, {3, -252, 252, Done}, {-3, -253, 252, Stamp},
  };
  for (const Case& c : cases) {
    const Visits v = Record({.X = 300 + c.dx, .Y = 250 + c.dy, .X1 = 300, .Y1 = 250, .size = c.size});
    EXPECT_EQ(v.result, c.result) << c.dx << "," << c.dy << " size " << c.size;
    EXPECT_EQ(std::count(v.passes.begin(), v.passes.end(), Pass::Cap), c.result == Done ? 1 : 0);
  }
}

// The engines leave out steps that lie far off the window before any line is worked out: that
// is exact only if no step's runs reach further from its two points than StepReach, and if the
// kind is told as the step itself tells it. The tiled replay passes a tile by every step whose
// points lie further than the brush's radius and two pixels from its pixels: no run reaches
// further than the dab's radius and two pixels either, whatever the earlier points (near, far,
// or none yet).
TEST(EngineContract, NoRunReachesBeyondTheStepsReachAndTheKindIsKnownWithoutTheRuns) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> size(0, 255), near(-40, 40), pick(0, 3);
  for (int i = 0; i < 12000; ++i) {
    const std::int16_t s = std::int16_t(size(random));
    const int x1 = 500, y1 = 300;
    const int spread = pick(random) == 0 ? 400 : (pick(random) == 0 ? 1 : 40);
    std::uniform_int_distribution<int> step(-spread, spread);
    const int x = x1 + step(random), y = y1 + step(random);
    const int far = pick(random) == 0 ? 20 : 1;
    int x2 = x1 + far * near(random), y2 = y1 + near(random), x3 = x2 + near(random), y3 = y2 + far * near(random);
    if (const int history = pick(random); history == 0)
      x2 = y2 = x3 = y3 = NoPoint;
    else if (history == 1)
      x3 = y3 = NoPoint;
    const Visits v = Record({.X = x, .Y = y, .X1 = x1, .Y1 = y1, .X2 = x2, .Y2 = y2, .X3 = x3, .Y3 = y3, .size = s});
    for (const int reach : {StepReach((s - 1) / 2), (s - 1) / 2 + 2}) {
      for (const auto& [px, py] : v.pixels) {
        ASSERT_GE(px, std::min(x, x1) - reach) << i;
        ASSERT_LE(px, std::max(x, x1) + reach) << i;
        ASSERT_GE(py, std::min(y, y1) - reach) << i;
        ASSERT_LE(py, std::max(y, y1) + reach) << i;
      }
    }
    EXPECT_EQ(v.result, ResultWithoutRuns({x, y, x1, y1, x2, y2, x3, y3}, s - 1)) << i;
  }
}

}  // namespace
}  // namespace pelluma::test
