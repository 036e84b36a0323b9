// The colours the strip derives from a slot: outline pens, bar widths, thinned swatch colours.
#include <gtest/gtest.h>

#include "palette/StripInk.h"

namespace pelluma::test {
namespace {

TEST(StripInk, OutlineShiftsEveryComponentBy128Modulo256) {
  const struct {
    RgbBytes paint;
    Colour outline;
  } cases[] = {
      {{128, 128, 128}, Rgb(0, 0, 0)},   {{255, 255, 255}, Rgb(127, 127, 127)}, {{0, 0, 0}, Rgb(128, 128, 128)},
      {{0, 255, 0}, Rgb(128, 127, 128)}, {{220, 255, 255}, Rgb(92, 127, 127)},  {{127, 129, 1}, Rgb(255, 1, 129)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.paint.Red) << "," << int(c.paint.Green) << "," << int(c.paint.Blue));
    EXPECT_EQ(OutlineColour(c.paint), c.outline);
    const StripInk ink = MakeStripInk(c.paint);
    EXPECT_EQ(ink.outline.colour, c.outline);  // pens carry plain colours
    EXPECT_EQ(ink.pen.colour, Rgb(c.paint.Red, c.paint.Green, c.paint.Blue));
    EXPECT_EQ(ink.brush.colour, PaletteRgb(c.paint.Red, c.paint.Green, c.paint.Blue));
  }
}

TEST(StripInk, BarExtraIsFourForTheMixtureAndGrowsWithDilution) {
  const struct {
    int slot;
    std::uint8_t dilution;
    int extra;
  } cases[] = {
      {0, 0, 4},   {0, 255, 4}, {5, 0, 0},    {1, 255, 4},  {12, 1, 2},
      {20, 89, 2}, {20, 90, 3}, {20, 179, 3}, {20, 180, 4}, {20, 255, 4},
  };
  for (const auto& c : cases) {
    PaintSlot paint;
    paint.Dilution = c.dilution;
    EXPECT_EQ(BarExtraFor(c.slot, paint), c.extra) << "slot " << c.slot << " dilution " << int(c.dilution);
  }
}

TEST(StripInk, ThinnedColourWeighsTheGroundByDilutionAgainstThePaintsEight) {
  const struct {
    PaintSlot paint;
    Colour ground;
    RgbBytes expected;
  } cases[] = {
      {{0, 10, 20, 30}, Rgb(220, 255, 255), {10, 20, 30}},        // opaque: the paint itself
      {{8, 100, 0, 255}, Rgb(200, 255, 0), {150, 127, 127}},      // equal weights, rounded down
      {{1, 255, 255, 255}, Rgb(220, 255, 255), {251, 255, 255}},  // (220 + 2040) div 9
      {{255, 0, 0, 0}, Rgb(220, 255, 255), {213, 247, 247}},      // 56100 div 263, 65025 div 263
      // Outside the client area the surface reads 0xFFFFFFFF: every component 255.
      {{8, 0, 0, 0}, InvalidColour, {127, 127, 127}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThinnedColour(c.paint, c.ground), c.expected) << "dilution " << int(c.paint.Dilution);
  }
}

}  // namespace
}  // namespace pelluma::test
