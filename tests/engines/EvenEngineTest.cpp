// The even-diameter engine on the steps whose pixels are known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "EngineTestSupport.h"

namespace pelluma::test {
namespace {

// With size 0, half is (0 - 1) / 2 = 0, so the even dab is a 2 x 2 square.
TEST(EvenEngine, Size0PaintsTheBandFromPrev1UpToTheCurrentPoint) {
  struct Case {
    int dx, dy;
    std::set<Pixel> expected;
  };
  const auto block = [](int x0, int x1, int y0, int y1) {
    std::set<Pixel> s;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) s.emplace(x, y);
    return s;
  };
  // The band takes in the lower coordinate and leaves out the higher, whichever way the step goes:
  // dx = 5 gives columns 100 to 104, dx = -5 gives 95 to 99.
  const Case cases[] = {{5, 0, block(100, 104, 100, 101)},
                        {-5, 0, block(95, 99, 100, 101)},
                        {0, 5, block(100, 101, 100, 104)},
                        {0, -5, block(100, 101, 95, 99)}};
  for (const Case& c : cases) {
    int size = 7;
    RecordingRuns runs(508);
    EXPECT_EQ(RunEngine(runs, {.X = 100 + c.dx, .Y = 100 + c.dy, .X1 = 100, .Y1 = 100, .size = 0}, &size),
              EngineResult::StampDab);
    EXPECT_EQ(size, -1);
    // The set below hides repeats, so the count of 5 x 2 visits is what proves that no pixel is
    // visited twice; a mixing run would blend such a pixel twice.
    EXPECT_EQ(runs.pixels.size(), 10u) << c.dx << "," << c.dy;
    EXPECT_EQ(AsSet(runs.pixels), c.expected) << c.dx << "," << c.dy;
    EXPECT_EQ(runs.passes, std::vector<Pass>{Pass::L4});
  }
  // Every step that is not zero is long.
  EXPECT_EQ(Record({.X = 101, .Y = 101, .X1 = 100, .Y1 = 100, .size = 0}).result, EngineResult::StampDab);
  EXPECT_EQ(Record({.X = 100, .Y = 100, .X1 = 100, .Y1 = 100, .size = 0}).result, EngineResult::Done);
}

// A step of at most one pixel on each axis runs the cap alone, with or without Prev2; from two
// pixels on, the joining passes run around it, in this order.
TEST(EvenEngine, PassesOfUnitAndShortSteps) {
  EXPECT_EQ(Record({.X = 201, .Y = 201, .X1 = 200, .Y1 = 200, .size = 12}).passes, std::vector<Pass>{Pass::Cap});
  EXPECT_EQ(Record({.X = 199, .Y = 201, .X1 = 200, .Y1 = 200, .X2 = 203, .Y2 = 197, .size = 12}).passes,
            std::vector<Pass>{Pass::Cap});
  EXPECT_EQ(Record({.X = 202, .Y = 200, .X1 = 200, .Y1 = 200, .size = 12}).passes,
            (std::vector<Pass>{Pass::J2, Pass::Cap, Pass::J3, Pass::J4}));
  EXPECT_EQ(Record({.X = 200, .Y = 198, .X1 = 200, .Y1 = 200, .size = 4}).passes,
            (std::vector<Pass>{Pass::J2, Pass::Cap, Pass::J3, Pass::J4}));
}

// These long steps give Done, not StampDab, yet Size is still lowered, 6 to 5 and 0 to -1.
TEST(EvenEngine, ZeroAndVeryLongYMajorStepsPaintNothing) {
  for (const Step s :
       {Step{.X = 50, .Y = 50, .X1 = 50, .Y1 = 50, .size = 6}, Step{.X = 0, .Y = 4000, .X1 = 0, .Y1 = 0, .size = 6},
        Step{.X = 10, .Y = -4100, .X1 = 0, .Y1 = 0, .size = 0}}) {
    int size = 0;
    RecordingRuns runs(508);
    EXPECT_EQ(RunEngine(runs, s, &size), EngineResult::Done);
    EXPECT_EQ(size, s.size - 1);
    EXPECT_TRUE(runs.pixels.empty());
  }
}

// Prev1's dab itself crosses the strip: size 6 at row 507 covers rows 505 to 510. Row runs make no
// StripTop test, so the engine must keep them above row 508 itself.
TEST(EvenEngine, UpwardStepFromTheRowAboveTheStripPaintsNothingInIt) {
  for (int size : {2, 6, 20, 0})
    for (const int dx : {-3, 0, 2})
      for (const int dy : {-1, -4, -30}) {
        const Visits v = Record({.X = 300 + dx, .Y = 507 + dy, .X1 = 300, .Y1 = 507, .size = size, .stripTop = 508});
        EXPECT_TRUE(std::all_of(v.pixels.begin(), v.pixels.end(), [](const Pixel& p) { return p.second < 508; }))
            << size << " " << dx << "," << dy;
      }
}

}  // namespace
}  // namespace pelluma::test
