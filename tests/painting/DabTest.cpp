// The dab at a point: its shape for every kind of brush size, the rows the strip keeps, and the
// fast row loops against the plain per-pixel version.
#include <gtest/gtest.h>

#include <random>

#include "painting/PaintStep.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PixelOps.h"
#include "support/SamePixels.h"

namespace pelluma {
namespace {

using namespace pelluma::test;

void PaintDab(Client& c, std::uint8_t brushSize, std::int16_t X, std::int16_t Y, std::int16_t stripTop = Strip) {
  const StrokePaint paint{0, 10, 20, 30, brushSize};
  PaintStartDab(c.Target(stripTop), paint, WateryMix({}), X, Y);
}

PixelSet StartDab(std::uint8_t brushSize, std::int16_t X, std::int16_t Y, std::int16_t stripTop = Strip) {
  Client c;
  PaintDab(c, brushSize, X, Y, stripTop);
  return c.Painted();
}

struct DabCase {
  std::uint8_t brushSize;
  PixelSet shape;  // relative to (X, Y)
};

PixelSet Rows(std::initializer_list<std::tuple<int, int, int>> rows) {  // (y, x0, x1)
  PixelSet s;
  for (auto [y, x0, x1] : rows)
    for (int x = x0; x <= x1; ++x) s.emplace(x, y);
  return s;
}

TEST(StampDisc, SmallDabsHaveTheirShapes) {
  const PixelSet square = Rows({{0, 0, 1}, {1, 0, 1}});
  const DabCase cases[] = {
      {0, square},  // even, like 2
      {1, {{0, 0}}},
      {2, square},
      {3, Rows({{-1, 0, 0}, {0, -1, 1}, {1, 0, 0}})},                             // the plus of 5
      {4, Rows({{-1, 0, 1}, {0, -1, 2}, {1, -1, 2}, {2, 0, 1}})},                 // 12 pixels
      {5, Rows({{-2, -1, 1}, {-1, -2, 2}, {0, -2, 2}, {1, -2, 2}, {2, -1, 1}})},  // 21 pixels
  };
  for (const DabCase& c : cases) {
    SCOPED_TRACE(int{c.brushSize});
    EXPECT_EQ(StartDab(c.brushSize, 300, 200), Shifted(c.shape, 300, 200));
  }
  EXPECT_EQ(StartDab(4, 300, 200).size(), 12u);
  EXPECT_EQ(StartDab(5, 300, 200).size(), 21u);
}

TEST(StampDisc, TheLargestSizesShareRow126) {
  Client d253, d254, d255;
  PaintDab(d253, 253, 400, 250);
  PaintDab(d254, 254, 400, 250);
  PaintDab(d255, 255, 400, 250);
  EXPECT_TRUE(SamePixels(d255.pixels, d253.pixels, 728));
  // 253 is centred on its pixel, 126 on each side; 254 is the even dab with one row and one
  // column more, symmetric about the point between (400, 250) and (401, 251), and it covers 253.
  const auto painted = [](const Client& c, int x, int y) { return c.At(x, y) != White; };
  for (int y = 250 - 130; y <= 250 + 130; ++y)
    for (int x = 400 - 130; x <= 400 + 130; ++x) {
      const bool in253 = std::abs(x - 400) <= 126 && std::abs(y - 250) <= 126;
      const bool in254 = x >= 400 - 126 && x <= 400 + 127 && y >= 250 - 126 && y <= 250 + 127;
      ASSERT_TRUE(in253 || !painted(d253, x, y)) << x << "," << y;
      ASSERT_TRUE(in254 || !painted(d254, x, y)) << x << "," << y;
      ASSERT_EQ(painted(d254, x, y), painted(d254, 801 - x, 501 - y)) << x << "," << y;
      ASSERT_TRUE(!painted(d253, x, y) || painted(d254, x, y)) << x << "," << y;
    }
  // The widest rows reach the box.
  EXPECT_TRUE(painted(d253, 400 - 126, 250) && painted(d253, 400 + 126, 250) && painted(d253, 400, 250 - 126));
  EXPECT_TRUE(painted(d254, 400 + 127, 251) && painted(d254, 400, 250 + 127) && painted(d254, 400 - 126, 250));
}

TEST(StampDisc, RowsAtOrBelowTheStripAreSkipped) {
  // Centre on StripTop - 1: only the upper half and the centre row.
  EXPECT_EQ(StartDab(5, 300, Strip - 1), Shifted(Rows({{-2, -1, 1}, {-1, -2, 2}, {0, -2, 2}}), 300, Strip - 1));
  // The even dab's centre rows are Y and Y + 1: only Y is left.
  EXPECT_EQ(StartDab(4, 300, Strip - 1), Shifted(Rows({{-1, 0, 1}, {0, -1, 2}}), 300, Strip - 1));
  // A press on the row StripTop itself shows only what lies above it.
  EXPECT_EQ(StartDab(5, 300, Strip), Shifted(Rows({{-2, -1, 1}, {-1, -2, 2}}), 300, Strip));
  // The single pixel of brush size 1 is not a dab and has no such test.
  EXPECT_EQ(StartDab(1, 300, Strip), (PixelSet{{300, Strip}}));
}

TEST(StampDisc, RowLoopsEqualThePlainVersionOnRandomInput) {
  std::mt19937 random(7);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // A small client: the dabs overlap all four of its edges.
  constexpr int W = 320, H = 240;
  Client fast(W, H), plain(W, H);
  // A canvas of a few colours, in runs and changing within rows.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Colour c = Rgb(std::uint8_t(40 * ((x / 7 + y / 5) % 4)), std::uint8_t(x), std::uint8_t(y));
      fast.pixels.Set(x, y, c);
      plain.pixels.Set(x, y, c);
    }
  for (int n = 0; n < 300; ++n) {
    const std::uint8_t size = std::uint8_t(n < 256 ? n : pick(0, 255));
    const std::int16_t X = std::int16_t(pick(-140, W + 140)), Y = std::int16_t(pick(-140, H + 140));
    const std::int16_t stripTop = std::int16_t(pick(0, 2) == 0 ? pick(-10, H + 10) : H - 40);
    const bool watery = pick(0, 1) == 1;
    const StrokePaint paint{std::uint8_t(watery ? pick(1, 255) : 0), std::uint8_t(pick(0, 255)),
                            std::uint8_t(pick(0, 255)), std::uint8_t(pick(0, 255)), size};
    const MixPaint mix = MixPaintOf(paint);
    const PixelArray before = fast.pixels;
    fast.pixels.TakeDirty();
    PaintStartDab(fast.Target(stripTop), paint, WateryMix(mix), X, Y);
    ReferenceDab(plain.surface, size, X, Y, stripTop, PaletteRgb(paint.Red, paint.Green, paint.Blue),
                 watery ? &mix : nullptr);
    ASSERT_TRUE(SamePixels(fast.pixels, plain.pixels, H)) << "size " << int{size} << " at " << X << "," << Y;
    ASSERT_TRUE(DirtyCovers(before, fast.pixels));
  }
}

}  // namespace
}  // namespace pelluma
