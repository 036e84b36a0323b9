// The timer's full redraw of the strip in the window: what start-up shows, the objects it
// makes, and a redraw that falls inside a drag.
#include <gtest/gtest.h>

#include "palette/StripInk.h"
#include "strip/StripWindowFixture.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

TEST(StripRedraw, TheStripWaitsForTheFirstTimerTick) {
  StripWindow s(false);
  EXPECT_TRUE(s.w.Strip().StripDirty);
  EXPECT_EQ(s.At(200, T + 15), White);  // the first repaint does not draw it
  EXPECT_FALSE(s.w.Strip().SlotInk[0].has_value());
  s.h.Timer();
  EXPECT_FALSE(s.w.Strip().StripDirty);
  EXPECT_EQ(s.At(200, T + 15), Rgb(0, 255, 0));
  s.h.Timer();  // nothing to do while the strip is clean
  EXPECT_FALSE(s.w.Strip().StripDirty);
}

TEST(StripRedraw, AfterStartUpWithoutAPaletteFileSeventeenTubesAndTheMarkOnSlot6) {
  StripWindow s;
  const auto& slots = s.w.Strip().Slots;
  EXPECT_EQ(s.At(0, T), Black);
  EXPECT_EQ(s.At(1022, T), Black);
  EXPECT_EQ(s.At(4, Base - 3), Paper);  // the ground swatches are thinned over
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(s.At(30 * c + 20, TubeTopRow + 10), Fill(slots[c])) << "tube " << c;
  EXPECT_EQ(s.At(30 * 18 + 20, TubeTopRow + 10), Paper);  // no tube 18

  // The selection mark on slot 6 (green): an outline-coloured frame round a green centre.
  EXPECT_EQ(s.w.Strip().MarkedSlot, 6);
  EXPECT_EQ(s.At(193, T + 8), Rgb(128, 127, 128));
  EXPECT_EQ(s.At(197, T + 12), Rgb(128, 127, 128));
  EXPECT_EQ(s.At(199, T + 14), Rgb(0, 255, 0));
  EXPECT_EQ(s.At(190, T + 5), Rgb(0, 255, 0));  // the swatch round the mark

  // Slot 0: a bar of level 98, x 7 to 28, the mixture's swatch and pure swatch in the paper colour.
  EXPECT_EQ(s.At(7, Base), PaperOutline);
  EXPECT_EQ(s.At(28, Base + 97), PaperOutline);
  EXPECT_EQ(s.At(29, Base + 97), Paper);
  EXPECT_EQ(s.At(7, Base + 98), Paper);
  // The water panel, then size bars: white's (253) reaches the bottom, five wide; the watery
  // white of slot 10 three wide.
  EXPECT_EQ(s.At(39, T + 4), PaperOutline);
  EXPECT_EQ(s.At(90, 727), Rgb(127, 127, 127));
  EXPECT_EQ(s.At(94, 727), Rgb(127, 127, 127));
  EXPECT_EQ(s.At(330, 727), Rgb(127, 127, 127));
  EXPECT_EQ(s.At(332, 727), Rgb(127, 127, 127));
  EXPECT_EQ(s.At(333, 727), Paper);
}

TEST(StripRedraw, SwatchesOfWateryPaintAreThinnedOverThePaper) {
  StripWindow s;
  const struct {
    int slot;
    Colour swatch;
  } cases[] = {
      {2, Rgb(255, 255, 255)},  {9, Rgb(0, 0, 0)},      // opaque: the paint itself
      {10, Rgb(251, 255, 255)}, {17, Rgb(24, 28, 28)},  // dilution 1 over (220, 255, 255)
      {12, Rgb(24, 255, 255)},  {14, Rgb(24, 255, 28)}, {16, Rgb(251, 28, 28)},
  };
  for (const auto& c : cases) {
    for (auto [dx, dy] : {std::pair{10, 5}, {29, 24}, {10, 24}})
      EXPECT_EQ(s.At(30 * c.slot + dx, T + dy), c.swatch) << "slot " << c.slot;
    EXPECT_EQ(s.At(30 * c.slot + 10, T + 4), Paper);
    EXPECT_EQ(s.At(30 * c.slot + 10, T + 25), Paper);
  }
}

TEST(StripRedraw, MakesTheObjectsOfEverySlotToTheTubeCountAndThePaper) {
  StripWindow s;
  for (int i = 0; i <= 17; ++i) {
    const RgbBytes c = ColourOf(s.w.Strip().Slots[i]);
    ASSERT_TRUE(s.w.Strip().SlotInk[i]) << i;
    EXPECT_EQ(s.w.Strip().SlotInk[i]->brush.colour, PaletteRgb(c.Red, c.Green, c.Blue));
    EXPECT_EQ(s.w.Strip().SlotInk[i]->pen.colour, Rgb(c.Red, c.Green, c.Blue));
    EXPECT_EQ(s.w.Strip().SlotInk[i]->outline.colour, OutlineColour(c));
  }
  EXPECT_FALSE(s.w.Strip().SlotInk[18]);
  EXPECT_EQ(s.w.Strip().PaperColour, (RgbBytes{220, 255, 255}));
  EXPECT_EQ(s.w.Strip().BackgroundBrush->colour, PaletteRgb(220, 255, 255));
  EXPECT_EQ(s.w.Strip().PaperBrush->colour, PaletteRgb(220, 255, 255));
  EXPECT_EQ(s.w.Strip().PaperPen->colour, Paper);
  EXPECT_EQ(s.w.Strip().ScratchIndex, 18);
  EXPECT_FALSE(s.h.Host().Captured());
  EXPECT_FALSE(s.w.HoldsSurface());
}

TEST(StripRedraw, ThePaperColourIsTheWatersAsLastDrawn) {
  PaletteContents palette = DefaultPaletteContents();
  palette.Slots[WaterSlot].Red = 200;
  palette.Slots[WaterSlot].Green = 190;
  palette.Slots[WaterSlot].Blue = 180;
  StripWindow s(true, palette);
  EXPECT_EQ(s.w.Strip().PaperColour, (RgbBytes{200, 190, 180}));
  EXPECT_EQ(s.At(500, 700), Rgb(200, 190, 180));
  EXPECT_EQ(s.At(4, Base - 3), Rgb(200, 190, 180));
}

TEST(StripRedraw, ARedrawInsideADragLeavesItsSurfaceAndCaptureButStopsItsPainting) {
  StripWindow s;
  s.h.LeftDown(100, 100);  // a painting drag
  ASSERT_TRUE(s.w.Stroke().LeftPainting);
  s.h.Repaint();
  ASSERT_TRUE(s.w.Strip().StripDirty);
  s.h.Timer();
  EXPECT_FALSE(s.w.Strip().StripDirty);
  EXPECT_FALSE(s.w.Stroke().LeftPainting);
  EXPECT_TRUE(s.h.Host().Captured());
  ASSERT_TRUE(s.w.HoldsSurface());
  s.h.Move(150, 100);
  EXPECT_EQ(s.At(151, 101), White);                   // it paints no more
  EXPECT_EQ(s.w.Session().Recorder.PointCount(), 1);  // only its start
  s.h.LeftUp(150, 100);

  s.h.LeftDown(MouseX(3), LevelY(10));  // a level drag
  s.h.Repaint();
  s.h.Timer();
  EXPECT_TRUE(s.h.Host().Captured());
  ASSERT_TRUE(s.w.HoldsSurface());
  s.h.Move(MouseX(3), LevelY(20));  // the level drag goes on
  EXPECT_EQ(s.w.Strip().Slots[3].Level, 20);
  EXPECT_EQ(s.At(30 * 3 + 7, Base + 19), OutlineColour({255, 255, 0}));
  s.h.LeftUp(MouseX(3), LevelY(20));
  EXPECT_FALSE(s.h.Host().Captured());

  s.h.RightDown(MouseX(18), 600);
  ASSERT_TRUE(s.w.Stroke().TubePlaced);
  s.h.Repaint();
  s.h.Timer();
  EXPECT_FALSE(s.w.Stroke().TubePlaced);
  EXPECT_TRUE(s.h.Host().Captured());
  EXPECT_TRUE(s.w.HoldsSurface());
  s.h.RightUp(MouseX(18), 600);
  EXPECT_FALSE(s.h.Host().Captured());
}

}  // namespace
}  // namespace pelluma::test
