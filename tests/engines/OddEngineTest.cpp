// The odd-diameter engine on the steps whose pixels are known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "EngineTestSupport.h"

namespace pelluma::test {
namespace {

TEST(OddEngine, Size3LongStepPaintsTheBandBetweenTheDabs) {
  const Visits v = Record({.X = 110, .Y = 100, .X1 = 100, .Y1 = 100, .size = 3});
  EXPECT_EQ(v.result, EngineResult::StampDab);
  std::set<Pixel> expected{{101, 99}, {101, 101}, {109, 99}, {109, 101}};
  for (int x = 102; x <= 108; ++x)
    for (int y = 99; y <= 101; ++y) expected.emplace(x, y);
  EXPECT_EQ(v.pixels.size(), 25u);
  EXPECT_EQ(AsSet(v.pixels), expected);
  EXPECT_EQ(v.passes, (std::vector<Pass>{Pass::L1, Pass::L2, Pass::L3, Pass::L4, Pass::L5}));
}

TEST(OddEngine, ZeroStepPaintsNothingButLowersSize) {
  int size = 0;
  RecordingRuns runs(508);
  EXPECT_EQ(RunEngine(runs, {.X = 100, .Y = 100, .X1 = 100, .Y1 = 100, .size = 7}, &size), EngineResult::Done);
  EXPECT_EQ(size, 6);
  EXPECT_TRUE(runs.pixels.empty());
  EXPECT_TRUE(runs.passes.empty());
}

TEST(OddEngine, Size5VeryLongSteps) {
  // y-major steps of 4000 rows or more are not painted at all.
  const Visits tooLong = Record({.X = 0, .Y = 4000, .X1 = 0, .Y1 = 0, .size = 5});
  EXPECT_EQ(tooLong.result, EngineResult::Done);
  EXPECT_TRUE(tooLong.pixels.empty());
  const Visits tooLongUp = Record({.X = 0, .Y = -4000, .X1 = 0, .Y1 = 0, .size = 5});
  EXPECT_EQ(tooLongUp.result, EngineResult::Done);
  EXPECT_TRUE(tooLongUp.pixels.empty());

  const Visits down = Record({.X = 0, .Y = 3999, .X1 = 0, .Y1 = 0, .size = 5, .stripTop = 508});
  EXPECT_EQ(down.result, EngineResult::StampDab);
  EXPECT_EQ(down.pixels.size(), 2527u);
  const auto [top, bottom] = std::minmax_element(down.pixels.begin(), down.pixels.end(),
                                                 [](const Pixel& a, const Pixel& b) { return a.second < b.second; });
  EXPECT_EQ(top->second, 2);
  EXPECT_EQ(bottom->second, 507);

  // x-major steps have no length limit.
  const Visits across = Record({.X = 4000, .Y = 100, .X1 = 0, .Y1 = 100, .size = 5});
  EXPECT_EQ(across.result, EngineResult::StampDab);
  EXPECT_EQ(across.pixels.size(), 19979u);
}

TEST(OddEngine, NothingAtOrBelowStripTop) {
  // A long downward step into the strip paints its rows up to 109 only.
  Step down{.X = 100, .Y = 120, .X1 = 100, .Y1 = 100, .size = 5, .stripTop = 110};
  const Visits v = Record(down);
  EXPECT_EQ(v.result, EngineResult::StampDab);
  ASSERT_FALSE(v.pixels.empty());
  int lowest = 0;
  for (const Pixel& p : v.pixels) lowest = std::max(lowest, p.second);
  EXPECT_EQ(lowest, 109);
  down.stripTop = 508;
  EXPECT_EQ(v.pixels, Above(Record(down).pixels, 110));

  // Short steps whose dabs reach row 110, in each heading: the part above the strip is painted
  // as it would be without the strip.
  for (const Step s : {Step{.X = 103, .Y = 108, .X1 = 100, .Y1 = 106, .size = 5, .stripTop = 110},
                       Step{.X = 97, .Y = 108, .X1 = 100, .Y1 = 107, .size = 5, .stripTop = 110},
                       Step{.X = 101, .Y = 109, .X1 = 100, .Y1 = 106, .size = 9, .stripTop = 110},
                       Step{.X = 99, .Y = 110, .X1 = 100, .Y1 = 106, .size = 9, .stripTop = 110}}) {
    Step open = s;
    open.stripTop = 508;
    const std::vector<Pixel> unlimited = Record(open).pixels;
    ASSERT_TRUE(std::any_of(unlimited.begin(), unlimited.end(), [](const Pixel& p) { return p.second >= 110; }))
        << s.X << "," << s.Y;
    EXPECT_EQ(Record(s).pixels, Above(unlimited, 110)) << s.X << "," << s.Y;
  }
}

TEST(OddEngine, UnitStepsRunOnlyTheCapPass) {
  const std::vector<std::pair<int, int>> histories{{9999, 9999}, {-3, 0}, {3, 0}, {0, 3}, {-2, -2}};
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      for (const auto& [hx, hy] : histories) {
        Step s{.X = 200 + dx, .Y = 200 + dy, .X1 = 200, .Y1 = 200, .size = 11};
        if (hx != 9999) s.X2 = 200 + hx, s.Y2 = 200 + hy, s.X3 = 200 + 2 * hx, s.Y3 = 200 + 2 * hy;
        const Visits v = Record(s);
        EXPECT_EQ(v.result, EngineResult::Done);
        EXPECT_EQ(v.passes, std::vector<Pass>{Pass::Cap}) << dx << "," << dy;
      }
    }
}

TEST(OddEngine, ShortStepsRunTheWaistOfTheirCrossDirection) {
  struct Case {
    int dx, dy;
    std::vector<Pass> passes;
  };
  const std::vector<Case> cases{
      {2, 0, {Pass::J2, Pass::Cap, Pass::J3, Pass::J4}},  {2, 1, {Pass::J1, Pass::Cap, Pass::J3, Pass::J4}},
      {-2, 1, {Pass::J1, Pass::Cap, Pass::J3, Pass::J4}}, {-2, -1, {Pass::J2, Pass::Cap, Pass::J3, Pass::J4}},
      {0, 2, {Pass::J2, Pass::Cap, Pass::J3, Pass::J4}},  {1, -2, {Pass::J1, Pass::Cap, Pass::J3, Pass::J4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Record({.X = 200 + c.dx, .Y = 200 + c.dy, .X1 = 200, .Y1 = 200, .size = 3}).passes, c.passes)
        << c.dx << "," << c.dy;
  // The rightward waist J1 needs a step of at least r.
  EXPECT_EQ(Record({.X = 204, .Y = 201, .X1 = 200, .Y1 = 200, .size = 11}).passes,
            (std::vector<Pass>{Pass::Cap, Pass::J3, Pass::J4}));
  EXPECT_EQ(Record({.X = 205, .Y = 201, .X1 = 200, .Y1 = 200, .size = 11}).passes,
            (std::vector<Pass>{Pass::J1, Pass::Cap, Pass::J3, Pass::J4}));
}

// A wide brush (r = 100) moving `step` pixels along its main axis and 60 across, with Prev2 one
// `previous` step back along the main axis, level with the current point across it: where Prev2
// counts, it covers part of the current dab that Prev1 does not reach.
struct HistoryCase {
  const char* what;
  bool xMajor;
  int step;         // dx or dy
  int previous;     // the step before, along the main axis (dx1 or dy1)
  bool prev2Trims;  // whether Prev2's dab is left out of the cap
};

TEST(OddEngine, ReversedHistoryDoesNotTrimTheCap) {
  const HistoryCase cases[] = {
      {"opposite, product -40000", true, 200, -200, false}, {"opposite, product -34000", true, 200, -170, false},
      {"opposite, y-major", false, 200, -170, false},       {"same direction", true, 80, 30, true},
      {"no step along the axis", true, 80, 0, true},        {"no step along the axis, y-major", false, 80, 0, true},
  };
  for (const HistoryCase& c : cases) {
    const auto at = [&](int main, int cross) { return c.xMajor ? Pixel{main, cross} : Pixel{cross, main}; };
    const Pixel current = at(300 + c.step, 360), prev1 = at(300, 300), prev2 = at(300 - c.previous, 360);
    // Prev3 on the current point: after the step from Prev3 to Prev2 it points against this one.
    Step s{.X = current.first,
           .Y = current.second,
           .X1 = prev1.first,
           .Y1 = prev1.second,
           .X2 = prev2.first,
           .Y2 = prev2.second,
           .X3 = current.first,
           .Y3 = current.second,
           .size = 201,
           .stripTop = 1000};
    const std::set<Pixel> cap = Record(s).Of(Pass::Cap);
    s.X2 = s.Y2 = s.X3 = s.Y3 = 9999;
    const std::set<Pixel> freshCap = Record(s).Of(Pass::Cap);
    ASSERT_FALSE(freshCap.empty());
    if (!c.prev2Trims) {
      EXPECT_EQ(cap, freshCap) << c.what;
    } else {
      EXPECT_LT(cap.size(), freshCap.size()) << c.what;
      const std::set<Pixel> dab2 = AsSet(DabPixels(201, prev2.first, prev2.second, 1000));
      EXPECT_TRUE(std::none_of(cap.begin(), cap.end(), [&](const Pixel& p) { return dab2.count(p); })) << c.what;
    }
  }
}

TEST(OddEngine, OnlyPrev1TrimsAtTheStartOfAStroke) {
  const Step s{.X = 210, .Y = 203, .X1 = 200, .Y1 = 200, .size = 21};
  const std::set<Pixel> cap = Record(s).Of(Pass::Cap);
  const std::set<Pixel> current = AsSet(DabPixels(21, 210, 203, 508)), previous = AsSet(DabPixels(21, 200, 200, 508));
  std::set<Pixel> expected;
  std::set_difference(current.begin(), current.end(), previous.begin(), previous.end(),
                      std::inserter(expected, expected.end()));
  EXPECT_EQ(cap, expected);
}

}  // namespace
}  // namespace pelluma::test
