// Painting on tiles: a view of part of the canvas writes only its own pixels, and every kind of
// step (dab, 1-pixel stretch, short and long engine steps, opaque and mixing) painted tile by
// tile gives exactly the pixels of the step painted on the whole canvas.
#include <gtest/gtest.h>

#include <vector>

#include "painting/PaintStep.h"
#include "painting/PaintingTestSupport.h"
#include "painting/RandomPictures.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

TEST(TiledPaint, ATileWritesOnlyItsOwnPixels) {
  PixelArray whole(64, 48);
  PixelArray tile = PixelArray::Tile(whole, 10, 20, 30, 40);
  EXPECT_EQ(tile.WriteLeft(), 30);
  EXPECT_EQ(tile.WriteRight(), 40);
  tile.Fill(Black);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(whole.Get(x, y), (x >= 30 && x < 40 && y >= 10 && y < 20) ? Black : White) << x << "," << y;
  const PixelArray::Rect dirty = tile.TakeDirty();
  EXPECT_EQ(dirty.left, 30);
  EXPECT_EQ(dirty.right, 39);
  int x0 = -5, x1 = 100;
  EXPECT_TRUE(tile.ClipRowSpan(12, x0, x1));
  EXPECT_EQ(x0, 30);
  EXPECT_EQ(x1, 39);
  EXPECT_FALSE(tile.Writable(29, 12));
  EXPECT_FALSE(tile.Writable(40, 12));
  // A tile of a tile stays within both.
  PixelArray inner = PixelArray::Tile(tile, 0, 100, 35, 100);
  EXPECT_EQ(inner.WriteLeft(), 35);
  EXPECT_EQ(inner.WriteRight(), 40);
  EXPECT_EQ(inner.WriteTop(), 10);
}

TEST(TiledPaint, EveryStepPaintedTileByTileIsTheStepPaintedWhole) {
  PictureRandom r(2027);
  Client whole, tiled;
  const int width = whole.pixels.Width(), height = whole.pixels.Height();
  // Uneven tiles, some a few pixels wide, meeting at the canvas edges and at StripTop.
  const std::vector<int> tops{0, 3, 120, 121, 300, 505, Strip, height};
  const std::vector<int> lefts{0, 1, 200, 207, 511, 900, 1020, width};
  std::vector<PixelArray> tiles;
  std::vector<DrawingSurface> surfaces;
  tiles.reserve(49);
  surfaces.reserve(49);
  for (std::size_t i = 0; i + 1 < tops.size(); ++i)
    for (std::size_t j = 0; j + 1 < lefts.size(); ++j)
      surfaces.emplace_back(
          tiles.emplace_back(PixelArray::Tile(tiled.pixels, tops[i], tops[i + 1], lefts[j], lefts[j + 1])));
  for (int n = 0; n < 2500; ++n) {
    const std::uint8_t brush = std::uint8_t(r.Chance(20) ? 1 : r.In(0, 255));
    const StrokePaint paint{std::uint8_t(r.Chance(50) ? 0 : r.In(1, 60)), std::uint8_t(r.In(0, 255)),
                            std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255)), brush};
    const auto coordinate = [&](int lo, int hi) { return r.Chance(10) ? r.In(-3000, 4000) : r.In(lo, hi); };
    const std::int16_t X = std::int16_t(coordinate(-100, 1100)), Y = std::int16_t(coordinate(-100, 700));
    const int reach = r.Chance(25) ? 400 : brush + 2;
    StrokeHistory h;
    h.Restart({std::int16_t(X + r.In(-reach, reach)), std::int16_t(Y + r.In(-reach, reach))});
    for (int k = r.In(0, 2); k > 0; --k)
      h.MoveOn({std::int16_t(h.Prev1.x + r.In(-reach, reach)), std::int16_t(h.Prev1.y + r.In(-reach, reach))});
    const bool joined = !r.Chance(10);
    const WateryMix mix(MixPaintOf(paint));
    SegmentDelta wholeDelta, tileDelta;
    PaintStep(whole.Target(), paint, mix, joined, h, X, Y, wholeDelta);
    for (DrawingSurface& surface : surfaces)
      PaintStep(PaintTarget{surface, Discs(), Strip}, paint, mix, joined, h, X, Y, tileDelta);
    ASSERT_EQ(tileDelta, wholeDelta) << n;
    if (n % 250 == 249) {
      ASSERT_TRUE(SamePixels(whole.pixels, tiled.pixels)) << n;
    }
  }
  EXPECT_TRUE(SamePixels(whole.pixels, tiled.pixels));
  EXPECT_FALSE(whole.Painted().empty());
}

}  // namespace
}  // namespace pelluma::test
