// The set-up of a step: the 40-bit angle, the corner inset W, the tangent corner and the edge
// lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "engines/DabOutline.h"

namespace pelluma::test {
namespace {

StepGeometry Prepare(int far, const Step& s) {
  StepGeometry g;
  Prepare(g, far, s);
  return g;
}

TangentCorner TangentOf(int r, double slope) { return DabOutline::For(Table()[r], r).Tangent(slope); }

// The tangent search the plain way: from the first corner on, while the corner is not the
// terminator and the slope reaches its quotient.
TangentCorner PlainTangentSearch(const DiscRow& row, int r, double slope) {
  const OutlineCorners o = CornersOf(row, r);
  int i = 0;
  while (i != o.terminator && std::fabs(slope) >= o.Quotient(i)) ++i;
  return {o.corners[std::size_t(i)].A, o.corners[std::size_t(i)].B};
}

TEST(RoundTo40Bits, KeepsFortySignificantBitsRoundingHalfAwayFromZero) {
  const double ulp40 = std::ldexp(1.0, -39);  // of a value in [1, 2)
  EXPECT_EQ(RoundTo40Bits(1.0), 1.0);
  EXPECT_EQ(RoundTo40Bits(1.0 + ulp40 / 2), 1.0 + ulp40);  // exactly half: up
  EXPECT_EQ(RoundTo40Bits(-(1.0 + ulp40 / 2)), -(1.0 + ulp40));
  EXPECT_EQ(RoundTo40Bits(1.0 + ulp40 / 4), 1.0);
  EXPECT_EQ(RoundTo40Bits(1.0 + 3 * ulp40 / 4), 1.0 + ulp40);
  EXPECT_EQ(RoundTo40Bits(0.0), 0.0);
  const double angle = std::atan(8.0 / 15.0);
  EXPECT_NE(RoundTo40Bits(angle), angle);
  EXPECT_LE(std::fabs(RoundTo40Bits(angle) - angle), std::ldexp(angle, -40));
}

TEST(CornerInset, IsRPlusOneAlongAnAxisAndShrinksTowardTheDiagonal) {
  for (int r = 0; r <= 126; ++r) {
    EXPECT_EQ(CornerInset(2 * r, 0.0), r + 1) << r;      // odd, D = 2r
    EXPECT_EQ(CornerInset(2 * r + 1, 0.0), r + 1) << r;  // even, D = 2r + 1
  }
  EXPECT_EQ(CornerInset(-1, 0.0), 0);  // Size 0
  // Size 3 (D = 2): sin 45 degrees leaves 3 x 0.5 x 0.29 + 0.5 = 0.94.
  EXPECT_EQ(CornerInset(2, 1.0), 0);
  EXPECT_EQ(CornerInset(2, -1.0), 0);
  EXPECT_EQ(CornerInset(252, 1.0), 37);
}

// Steps whose sine is rational can make W's product an exact integer; which side of it the
// computed value falls on depends on the precision of the angle. These are the values with the
// angle kept at 40 bits (plain doubles would give 5, 13 and 40 on the last three lines).
TEST(CornerInset, ExactIntegerProductsFollowTheFortyBitAngle) {
  struct Case {
    int main, cross, size, W;
  };
  const Case cases[] = {
      {15, 8, 17, 5},      // 8.5 x 9/17 + 0.5 = 5 exactly; 40 bits land just above
      {30, -16, 17, 5},    // the same slope, either sign
      {21, 20, 29, 4},     // 14.5 x 9/29 + 0.5 = 5 exactly; 40 bits land just below
      {35, 12, 37, 12},    // 18.5 x 25/37 + 0.5 = 13 exactly; just below
      {117, 44, 125, 41},  // 62.5 x 81/125 + 0.5 = 41 exactly; just above
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CornerInset(c.size - 1, double(c.cross) / c.main), c.W) << c.main << "," << c.cross;
    EXPECT_EQ(CornerInsetOfStep(c.size - 1, c.main, c.cross), c.W) << c.main << "," << c.cross;
  }
}

// Short steps take their inset from a table: for every step in and around it and every size,
// the inset of the step's slope.
TEST(CornerInset, OfAStepIsTheInsetOfItsSlope) {
  for (int dm = -24; dm <= 24; ++dm)
    for (int dc = -std::abs(dm); dc <= std::abs(dm) && dm != 0; ++dc)
      for (int D = -1; D <= 253; ++D)
        ASSERT_EQ(CornerInsetOfStep(D, dm, dc), CornerInset(D, double(dc) / double(dm))) << dm << "," << dc << " " << D;
}

TEST(TangentCorner, AlongAnAxisItIsTheFirstCorner) {
  for (int r = 1; r <= 126; ++r) {
    const TangentCorner t = TangentOf(r, 0.0);
    EXPECT_EQ(t.TA, r);
    EXPECT_EQ(t.TB, 0);
  }
}

TEST(TangentCorner, EqualQuotientsReachTheSlope) {
  // Radius 1: corners (1, 0) and (0, 1); only the diagonal reaches the second.
  EXPECT_EQ(TangentOf(1, 1.0).TA, 0);
  EXPECT_EQ(TangentOf(1, -1.0).TB, 1);
  EXPECT_EQ(TangentOf(1, 0.999).TA, 1);
  // Radius 2 (row 1, 2, 2): corners (2, 0), (1, 2), terminator; the step needs slope 1/2.
  EXPECT_EQ(TangentOf(2, 0.5).TA, 1);
  EXPECT_EQ(TangentOf(2, 0.5).TB, 2);
  EXPECT_EQ(TangentOf(2, 0.49).TA, 2);
  // The search never reaches the terminator: the last corner sits on the top row.
  for (int r = 2; r <= 126; ++r) {
    const TangentCorner t = TangentOf(r, 1.0);
    EXPECT_GE(t.TA, 0) << r;
    EXPECT_LE(t.TB, r) << r;
  }
}

// The outline kept per shape answers as the plain search does, for every radius and for the
// slopes of every step of up to 130 lines, the quotients of the corners themselves included; its
// extents are DiscExtent's and EvenExtent's on every line.
TEST(DabOutline, MatchesThePlainTangentSearchAndExtents) {
  for (int r = 0; r <= 126; ++r) {
    const DabOutline& o = DabOutline::For(Table()[r], r);
    for (int main = 1; main <= 130; ++main)
      for (int cross = -main; cross <= main; ++cross) {
        const double slope = double(cross) / main;
        const TangentCorner fast = o.Tangent(slope), plain = PlainTangentSearch(Table()[r], r, slope);
        ASSERT_EQ(fast.TA, plain.TA) << r << " " << cross << "/" << main;
        ASSERT_EQ(fast.TB, plain.TB) << r << " " << cross << "/" << main;
      }
    for (int j = -300; j <= 300; ++j) {
      ASSERT_EQ(o.Odd(j), DiscExtent(Table()[r], r, j)) << r << " " << j;
      ASSERT_EQ(o.Even(j), EvenExtent(Table()[r], r, j)) << r << " " << j;
    }
  }
  // A row that changes is never answered from the shape kept for the old one.
  DiscRow changed = Table()[9];
  changed[0] = 3;
  EXPECT_EQ(DabOutline::For(changed, 9).Odd(0), 3);
  EXPECT_EQ(DabOutline::For(Table()[9], 9).Odd(0), Table()[9][0]);
}

TEST(StepGeometry, AxisStepsHaveEdgeLinesRLinesOffTheCentres) {
  struct Case {
    int far, size, dx, dy;
  };
  const Case cases[] = {{0, 3, 10, 0}, {0, 21, -30, 0}, {0, 99, 0, 120}, {0, 253, 0, -300},
                        {1, 2, 7, 0},  {1, 20, -30, 0}, {1, 98, 0, 99},  {1, 252, 0, -400}};
  for (const Case& c : cases) {
    const StepGeometry g = Prepare(c.far, {.X = 500 + c.dx, .Y = 400 + c.dy, .X1 = 500, .Y1 = 400, .size = c.size});
    const int r = (c.size - 1) / 2;
    EXPECT_EQ(g.W, r + 1);
    EXPECT_EQ(g.TA, r);
    EXPECT_EQ(g.TB, 0);
    for (int t = g.m1 - 5; t <= g.m + 5; ++t) {
      EXPECT_EQ(g.E1(t), g.c1 - r) << c.size;
      EXPECT_EQ(g.E2(t), g.c1 + r + c.far) << c.size;
    }
  }
  const StepGeometry g = Prepare(0, {.X = 110, .Y = 100, .X1 = 100, .Y1 = 100, .size = 3});
  EXPECT_EQ(g.W, 2);
  EXPECT_EQ(g.TA, 1);
  EXPECT_EQ(g.TB, 0);
}

TEST(StepGeometry, EdgeLinesRunWithTheSlopeThroughTheTangentCorner) {
  // Size 5 (r = 2), step (10, 5): slope 1/2 reaches corner (1, 2); s = +1.
  const StepGeometry g = Prepare(0, {.X = 110, .Y = 105, .X1 = 100, .Y1 = 100, .size = 5});
  ASSERT_EQ(g.TA, 1);
  ASSERT_EQ(g.TB, 2);
  EXPECT_EQ(g.E1(102), 99);  // through (X1 + TB, Y1 - TA)
  EXPECT_EQ(g.E1(112), 104);
  EXPECT_EQ(g.E2(98), 101);                  // through (X1 - TB, Y1 + TA)
  EXPECT_EQ(g.E2(95), 101 + (-3 * 5) / 10);  // truncated toward zero: -1
  // The even dab: the same step passes one line further on the far side.
  const StepGeometry e = Prepare(1, {.X = 110, .Y = 105, .X1 = 100, .Y1 = 100, .size = 6});
  EXPECT_EQ(e.E1(103), 100 - e.TA);
  EXPECT_EQ(e.E2(100 - e.TB), 101 + e.TA);
}

TEST(StepGeometry, MissingHistoryCountsAsNoStep) {
  const StepGeometry g =
      Prepare(0, {.X = 110, .Y = 104, .X1 = 100, .Y1 = 100, .X2 = 9999, .Y2 = 90, .X3 = 80, .Y3 = 9999, .size = 5});
  EXPECT_EQ(g.dm1, 0);
  EXPECT_EQ(g.dc1, 10);
  EXPECT_EQ(g.dm2, 9999 - 80);
  EXPECT_EQ(g.dc2, 0);
}

// The edge line stepped along its lines against the division on each line: both signs of
// every part, zero and equal steps, the line through the quotient's zero, and points as far
// apart as 16-bit coordinates go.
TEST(EdgeWalk, GivesTheEdgeLineOfEveryLineItPasses) {
  struct Case {
    int main, cross, dm, dc, t;
  };
  std::vector<Case> cases = {
      {0, 0, 16, 5, -40},
      {0, 0, -16, 5, -40},
      {0, 0, 16, -5, -40},
      {0, 0, -16, -5, -40},
      {10, 3, 7, 0, -20},
      {10, 3, -7, 7, -20},
      {10, 3, 7, -7, -20},
      {-5, -9, 1, 1, -30},
      {-5, -9, -1, 0, -30},
      {100, 40, 3, 2, 60},
      {100, 40, 3000, 2999, 0},
      {32767, -32768, 65535, -65535, -32768},
      {-32768, 32767, -65535, 65534, 32767},
      {-40000, 70000, 4000, 3999, 40000},
      {0, 0, 2, 1, -1},
  };
  std::mt19937 random(16);
  std::uniform_int_distribution<int> coordinate(-70000, 70000), step(-4000, 4000);
  for (int i = 0; i < 2000; ++i) {
    const int dm = step(random), dc = std::uniform_int_distribution<int>(-std::abs(dm), std::abs(dm))(random);
    if (dm != 0) cases.push_back({coordinate(random), coordinate(random), dm, dc, coordinate(random)});
  }
  for (const Case& c : cases) {
    for (const int direction : {1, -1}) {
      EdgeWalk walk(c.main, c.cross, c.dm, c.dc, c.t, direction);
      for (int n = 0, t = c.t; n < 300; ++n, t += direction, walk.Next())
        ASSERT_EQ(walk.Cross(), StepGeometry::EdgeAt(c.main, c.cross, c.dm, c.dc, t))
            << c.main << " " << c.cross << " " << c.dm << " " << c.dc << " from " << c.t << " at " << t;
    }
  }
}

}  // namespace
}  // namespace pelluma::test
