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
    const DiscRow row = RowFor(size);
    EXPECT_EQ(OddSegmentEngine(runs, {110, 100, 100, 100, 9999, 9999, 9999, 9999}, sz, 508, row), EngineResult::Done);
    EXPECT_EQ(sz, size);
  }
  for (std::int16_t size : {1, 3, 253}) {
    std::int16_t sz = size;
    const DiscRow row = RowFor(size);
    EXPECT_EQ(EvenSegmentEngine(runs, {110, 100, 100, 100, 9999, 9999, 9999, 9999}, sz, 508, row), EngineResult::Done);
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

}  // namespace
}  // namespace pelluma::test
