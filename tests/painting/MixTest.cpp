// Watery paint: the mix rule, and the live and replay memos, which must never hand back a mix
// made for other paint.
#include <gtest/gtest.h>

#include "painting/LivePainting.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"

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
  for (const Case& c : cases) EXPECT_EQ(MixColours(c.canvas, c.paint), c.mixed | PaletteRelative) << std::hex << c.canvas;
}

struct LiveMix {
  Client c;
  SlotMixMemo memo;
  LiveCanvas Canvas() { return {c.surface, Discs(), Strip, memo}; }
  Colour Mix(int x, int y, std::uint8_t slot, const PaintSlot& paint) {
    MixPixel(Canvas(), std::int16_t(x), std::int16_t(y), slot, paint);
    return c.At(x, y);
  }
};

const PaintSlot Blue8{8, 0, 0, 255, 5, 0, 0};

TEST(MixPixel, MixesThePixelAndRemembersTheMixAsTheNewestEntry) {
  LiveMix m;
  m.c.pixels.Set(10, 10, Rgb(200, 100, 0));
  EXPECT_EQ(m.Mix(10, 10, 12, Blue8), Rgb(100, 50, 127));
  EXPECT_EQ(m.memo.Head(), 12);  // the oldest of a fresh memo is (0 + 12) mod 13
  const auto& e = m.memo[12];
  EXPECT_EQ(e.Canvas, Rgb(200, 100, 0));
  EXPECT_EQ(e.PaintKey, (SlotPaintKey{12, {8, 0, 0, 255}}));
  EXPECT_EQ(e.Result & 0xFFFFFFu, Rgb(100, 50, 127));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m.memo[i].Canvas, UnusedMemoKey);
  // The same canvas colour under the same paint is a hit: the memo stays as it is.
  m.c.pixels.Set(11, 10, Rgb(200, 100, 0));
  EXPECT_EQ(m.Mix(11, 10, 12, Blue8), Rgb(100, 50, 127));
  EXPECT_EQ(m.memo.Head(), 12);
}

TEST(MixPixel, ThirteenMixesFillTheRingAndTheFourteenthReplacesTheOldest) {
  LiveMix m;
  for (int i = 0; i < 14; ++i) {
    m.c.pixels.Set(i, 0, Rgb(std::uint8_t(i), 0, 0));
    m.Mix(i, 0, 12, Blue8);
  }
  EXPECT_EQ(m.memo.Head(), 12);  // the stores went to 12, 11, ..., 0 and round to 12 again
  EXPECT_EQ(m.memo[12].Canvas, Rgb(13, 0, 0));
  EXPECT_EQ(m.memo[11].Canvas, Rgb(1, 0, 0));  // colour 0's entry went, colour 1's is now the oldest
}

TEST(MixPixel, TwoSlotsWithTheSameCanvasColourNeverShareAnEntry) {
  LiveMix m;
  m.c.pixels.Set(0, 0, Rgb(200, 100, 0));
  m.c.pixels.Set(1, 0, Rgb(200, 100, 0));
  m.Mix(0, 0, 12, Blue8);
  const PaintSlot red1{1, 255, 0, 0, 5, 0, 0};
  EXPECT_EQ(m.Mix(1, 0, 13, red1), Rgb(248, 11, 0));
  EXPECT_EQ(m.memo.Head(), 11);
  EXPECT_EQ(m.memo[11].PaintKey.Slot, 13);
  // Even with equal paint a slot has entries of its own.
  m.c.pixels.Set(2, 0, Rgb(200, 100, 0));
  m.Mix(2, 0, 14, Blue8);
  EXPECT_EQ(m.memo.Head(), 10);
}

TEST(MixPixel, ASlotWhosePaintChangedNeverGetsAStaleMix) {
  // A tube replaced by the mixture, or the mixture after a level change: same slot, same canvas
  // colour, other paint.
  for (const std::uint8_t slot : {std::uint8_t{0}, std::uint8_t{20}}) {
    SCOPED_TRACE(int{slot});
    LiveMix m;
    m.c.pixels.Set(0, 0, Rgb(200, 100, 0));
    m.c.pixels.Set(1, 0, Rgb(200, 100, 0));
    m.c.pixels.Set(2, 0, Rgb(200, 100, 0));
    PaintSlot paint = Blue8;
    EXPECT_EQ(m.Mix(0, 0, slot, paint), Rgb(100, 50, 127));
    paint.Red = 255;
    paint.Blue = 0;
    EXPECT_EQ(m.Mix(1, 0, slot, paint), Rgb(227, 50, 0));
    paint.Dilution = 24;
    paint.Red = 0;
    EXPECT_EQ(m.Mix(2, 0, slot, paint), Rgb(150, 75, 0));
    // While the paint stays as it is, its entry is found again.
    m.c.pixels.Set(3, 0, Rgb(200, 100, 0));
    const int head = m.memo.Head();
    EXPECT_EQ(m.Mix(3, 0, slot, paint), Rgb(150, 75, 0));
    EXPECT_EQ(m.memo.Head(), head);
  }
}

TEST(MixPixel, OffTheClientNothingChanges) {
  LiveMix m;
  const PixelArray before = m.c.pixels;
  m.Mix(-1, 5, 12, Blue8);
  m.Mix(5, 728, 12, Blue8);
  EXPECT_TRUE(SamePixels(before, m.c.pixels, 728));
  EXPECT_TRUE(m.c.pixels.Dirty().Empty());
}

TEST(ReplayMixPixel, IsKeyedByThePaintAlone) {
  Client c;
  PaintMixMemo memo;
  PictureReplay replay(c.Target(), memo);
  c.pixels.Set(0, 0, Rgb(200, 100, 0));
  c.pixels.Set(1, 0, Rgb(200, 100, 0));
  replay.ReplayMixPixel(0, 0, 8, 0, 0, 255);
  EXPECT_EQ(c.At(0, 0), Rgb(100, 50, 127));
  EXPECT_EQ(memo.Head(), 12);
  EXPECT_EQ(memo[12].PaintKey, (MixPaint{8, 0, 0, 255}));
  replay.ReplayMixPixel(1, 0, 8, 0, 0, 255);  // two records of the same paint share the entry
  EXPECT_EQ(c.At(1, 0), Rgb(100, 50, 127));
  EXPECT_EQ(memo.Head(), 12);
  c.pixels.Set(2, 0, Rgb(200, 100, 0));
  replay.ReplayMixPixel(2, 0, 8, 0, 1, 255);
  EXPECT_EQ(c.At(2, 0), Rgb(100, 50, 127));
  EXPECT_EQ(memo.Head(), 11);
}

}  // namespace
}  // namespace pelluma
