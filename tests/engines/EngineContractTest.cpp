// What both engines share: the parity each accepts, the lowering of Size, and the choice
// between a short step, a long step and no step at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineTestSupport.h"

namespace pelluma::test {
namespace {

TEST(EngineContract, EachEngineRefusesTheOtherParityWithSizeUnchanged) {
  RecordingRuns runs(508);
  for (std::int16_t size : {0, 2, 4, 252}) {
    std::int16_t sz = size;
    DiscRow row = RowFor(size);
    EXPECT_EQ(OddSegmentEngine(runs, 110, 100, 100, 100, 9999, 9999, 9999, 9999, sz, 508, row), 0);
    EXPECT_EQ(sz, size);
  }
  for (std::int16_t size : {1, 3, 253}) {
    std::int16_t sz = size;
    DiscRow row = RowFor(size);
    EXPECT_EQ(EvenSegmentEngine(runs, 110, 100, 100, 100, 9999, 9999, 9999, 9999, sz, 508, row), 0);
    EXPECT_EQ(sz, size);
  }
  EXPECT_TRUE(runs.pixels.empty());
  EXPECT_TRUE(runs.passes.empty());
}

TEST(EngineContract, ShortUpToSizeLongBeyond) {
  struct Case {
    int dx, dy, size;
    EngineResult result;
  };
  const Case cases[] = {
      {5, 0, 5, 0},     {6, 0, 5, 1},     {-5, 2, 5, 0},     {-6, 2, 5, 1},       {1, 17, 17, 0},
      {0, 18, 17, 1},   {3, -253, 253, 0}, {-3, -254, 253, 1}, {4, 0, 4, 0},       {5, 0, 4, 1},
      {-2, 1, 2, 0},    {-3, 1, 2, 1},    {1, 16, 16, 0},    {0, 17, 16, 1},      {3, -252, 252, 0},
      {-3, -253, 252, 1},
  };
  for (const Case& c : cases) {
    const Visits v = Record({.X = 300 + c.dx, .Y = 250 + c.dy, .X1 = 300, .Y1 = 250, .size = c.size});
    EXPECT_EQ(v.result, c.result) << c.dx << "," << c.dy << " size " << c.size;
    EXPECT_EQ(std::count(v.passes.begin(), v.passes.end(), Pass::Cap), c.result == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace pelluma::test
