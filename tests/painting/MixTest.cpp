// Watery paint: the mix rule, and the live mixing of single pixels (a press with the 1-pixel
// brush), which always mixes with the paint as it is now.
#include <gtest/gtest.h>

#include "painting/LivePainting.h"
#include "painting/PaintingTestSupport.h"
#include "support/SamePixels.h"

namespace pelluma {
namespace {

using namespace pelluma::test;

TEST(MixRule, WeighsTheCanvasByDilutionAgainstThePaintsEight) {
  struct Case {
    Colour canvas;
    MixPaint paint;
    Colour mixed;
  };
  const Case cases[] = {
      {Rgb(200, 100, 0), {8, 0, 0, 255}, Rgb(100, 50, 127)},
      {Rgb(0, 0, 0), {1, 255, 255, 255}, Rgb(226, 226, 226)},  // 2040 div 9
      {Rgb(0, 0, 0), {255, 255, 255, 255}, Rgb(7, 7, 7)},      // 2040 div 263
      {Rgb(254, 1, 77), {37, 255, 0, 77}, Rgb(254, 0, 77)},    // stops one short from below
      {InvalidColour, {8, 0, 0, 0}, Rgb(127, 127, 127)},       // off the client: read as white
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixColours(c.canvas, c.paint), c.mixed | PaletteRelative) << std::hex << c.canvas;
}

struct LiveMix {
  Client c;
  Colour Mix(int x, int y, const PaintSlot& paint) {
    PaintFirstDab(c.Target(), paint, std::int16_t(x), std::int16_t(y));
    return c.At(x, y);
  }
};

const PaintSlot Blue8{8, 0, 0, 255, 1, 0, 0};

TEST(LiveMixing, MixesThePixelWithTheSlotsPaint) {
  LiveMix m;
  m.c.pixels.Set(10, 10, Rgb(200, 100, 0));
  EXPECT_EQ(m.Mix(10, 10, Blue8), Rgb(100, 50, 127));
  EXPECT_EQ(m.Mix(10, 10, Blue8), Rgb(50, 25, 191));  // mixing again moves on towards the paint
}

TEST(LiveMixing, ASlotWhosePaintChangedNeverGetsAStaleMix) {
  // A tube replaced by the mixture, or the mixture after a level change: same canvas colour,
  // other paint.
  LiveMix m;
  for (int x = 0; x < 3; ++x) m.c.pixels.Set(x, 0, Rgb(200, 100, 0));
  PaintSlot paint = Blue8;
  EXPECT_EQ(m.Mix(0, 0, paint), Rgb(100, 50, 127));
  paint.Red = 255;
  paint.Blue = 0;
  EXPECT_EQ(m.Mix(1, 0, paint), Rgb(227, 50, 0));
  paint.Dilution = 24;
  paint.Red = 0;
  EXPECT_EQ(m.Mix(2, 0, paint), Rgb(150, 75, 0));
}

TEST(LiveMixing, OffTheClientNothingChanges) {
  LiveMix m;
  const PixelArray before = m.c.pixels;
  m.Mix(-1, 5, Blue8);
  m.Mix(5, 728, Blue8);
  EXPECT_TRUE(SamePixels(before, m.c.pixels, 728));
  EXPECT_TRUE(m.c.pixels.TakeDirty().Empty());
}

}  // namespace
}  // namespace pelluma
