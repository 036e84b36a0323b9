// The 1-pixel brush: the point of each step and, on a joined stroke, the stretch strictly
// between Prev1 and it, one pixel per column or per row.
#include <gtest/gtest.h>

#include <random>

#include "painting/PaintingTestSupport.h"
#include "painting/PixelOps.h"
#include "painting/PixelStretch.h"
#include "support/SamePixels.h"

namespace pelluma {
namespace {

using namespace pelluma::test;

struct StretchStep {
  Client c;
  SegmentDelta delta{77, 77};
  PixelSet Step(HistoryPoint prev1, std::int16_t X, std::int16_t Y, bool joined = true) {
    StrokeHistory h;
    h.Restart(prev1);
    PaintStep(c.Target(), StrokePaint{0, 0, 0, 0, 1}, WateryMix({}), joined, h, X, Y, delta);
    return c.Painted();
  }
};

struct StretchCase {
  const char* name;
  HistoryPoint prev1;
  Pixel current;
  PixelSet between;
};

TEST(PixelStretch, FillsStrictlyBetweenThePointsOnePerMainLine) {
  const StretchCase cases[] = {
      // y = 100 + a x 2 div 5 for a = 1 .. 4
      {"x-major rightward", {100, 100}, {105, 102}, {{101, 100}, {102, 100}, {103, 101}, {104, 101}}},
      // a x -2 div -5, truncated toward zero: 0, 0, -1, -1
      {"x-major leftward", {100, 100}, {95, 98}, {{99, 100}, {98, 100}, {97, 99}, {96, 99}}},
      {"y-major downward", {100, 100}, {102, 105}, {{100, 101}, {100, 102}, {101, 103}, {101, 104}}},
      {"y-major upward", {100, 100}, {97, 96}, {{100, 99}, {99, 98}, {98, 97}}},
      {"a tie is y-major", {100, 100}, {103, 103}, {{101, 101}, {102, 102}}},
      {"a diagonal unit step fills nothing", {100, 100}, {101, 101}, {}},
      {"a unit step fills nothing", {100, 100}, {101, 100}, {}},
      {"a zero step fills nothing", {100, 100}, {100, 100}, {}},
  };
  for (const StretchCase& k : cases) {
    SCOPED_TRACE(k.name);
    StretchStep s;
    PixelSet expected = k.between;
    expected.insert(k.current);
    EXPECT_EQ(s.Step(k.prev1, std::int16_t(k.current.first), std::int16_t(k.current.second)), expected);
    EXPECT_EQ(s.delta,
              (SegmentDelta{std::int16_t(k.current.first - k.prev1.x), std::int16_t(k.current.second - k.prev1.y)}));
  }
}

TEST(PixelStretch, WithoutJoiningOnlyThePointIsPainted) {
  StretchStep s;
  EXPECT_EQ(s.Step({100, 100}, 140, 120, false), (PixelSet{{140, 120}}));
  EXPECT_EQ(s.delta, (SegmentDelta{77, 77}));  // no stretch, no step written
}

TEST(PixelStretch, AYMajorStretchOf4000RowsOrMoreStaysEmpty) {
  StretchStep longest;
  // 3999 rows: rows -3298 .. 699 lie between, 0 .. 699 of them on the client.
  EXPECT_EQ(longest.Step({200, -3299}, 200, 700).size(), 700u + 1);
  StretchStep tooLong;
  EXPECT_EQ(tooLong.Step({200, -3300}, 200, 700), (PixelSet{{200, 700}}));
  StretchStep upward;
  EXPECT_EQ(upward.Step({200, 4100}, 200, 100), (PixelSet{{200, 100}}));
}

TEST(PixelStretch, AnXMajorStretchHasNoLengthLimit) {
  StretchStep s;
  const PixelSet painted = s.Step({-20000, 50}, 1000, 50);
  EXPECT_EQ(painted.size(), 1000u + 1);  // columns 0 .. 999 between, and the point
  EXPECT_TRUE(painted.count({0, 50}) && painted.count({999, 50}));
}

// The stretch the plain way: every pixel of it in 16-bit coordinates, whether on the client
// or not.
void ReferenceStretch(DrawingSurface& s, HistoryPoint from, std::int16_t X, std::int16_t Y, Colour colour) {
  const SegmentDelta d{std::int16_t(X - from.x), std::int16_t(Y - from.y)};
  const int adx = std::abs(int{d.Dx}), ady = std::abs(int{d.Dy});
  if (adx > ady) {
    for (int i = 1; i < adx; ++i) {
      const std::int16_t a = std::int16_t(d.Dx > 0 ? i : -i);
      s.SetPixel(std::int16_t(from.x + a), std::int16_t(from.y + StepY(a, d)), colour);
    }
  } else if (ady < 4000) {
    for (int i = 1; i < ady; ++i) {
      const std::int16_t a = std::int16_t(d.Dy > 0 ? i : -i);
      s.SetPixel(std::int16_t(from.x + StepX(a, d)), std::int16_t(from.y + a), colour);
    }
  }
}

TEST(PixelStretch, VisitingOnlyTheClientEqualsThePlainVersionOnRandomInput) {
  std::mt19937 random(11);
  const auto pick = [&](int lo, int hi) { return std::int16_t(std::uniform_int_distribution<int>(lo, hi)(random)); };
  constexpr int W = 200, H = 150;
  Client fast(W, H), plain(W, H);
  for (int n = 0; n < 3000; ++n) {
    // A colour of its own for every stretch, so that a pixel left out shows.
    const std::uint8_t r = std::uint8_t(n % 251), g = std::uint8_t(n / 251), b = 7;
    // Near points, far points, and points whose difference leaves the 16-bit range.
    const int range = n % 3 == 0 ? 300 : n % 3 == 1 ? 5000 : 32767;
    const HistoryPoint from{pick(-range, range), pick(-range, range)};
    const std::int16_t X = pick(-range, range), Y = pick(-range, range);
    SegmentDelta delta;
    FillStretch(fast.pixels, from, X, Y, delta, OpaqueSet(r, g, b));
    ReferenceStretch(plain.surface, from, X, Y, PaletteRgb(r, g, b));
    ASSERT_EQ(delta, (SegmentDelta{std::int16_t(X - from.x), std::int16_t(Y - from.y)}));
    ASSERT_TRUE(SamePixels(fast.pixels, plain.pixels, H)) << from.x << "," << from.y << " to " << X << "," << Y;
  }
}

}  // namespace
}  // namespace pelluma
