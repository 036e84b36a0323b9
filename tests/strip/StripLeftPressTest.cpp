// The left button in the strip: choosing a paint, the water panel, levels by press and drag,
// and the mixture following them.
#include <gtest/gtest.h>

#include "palette/StripInk.h"
#include "strip/StripWindowFixture.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

TEST(StripSwatchPress, HitColumnsAreShiftedFivePixelsRight) {
  const struct {
    int mouseX;
    int selected;  // CurrentSlot afterwards
    int joinMode;  // the water panel toggles
  } cases[] = {
      {0, 0, 0}, {4, 0, 0}, {32, 0, 0}, {34, 0, 0}, {35, 6, 1}, {64, 6, 1}, {65, 2, 0}, {539, 17, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mouseX);
    StripWindow s;
    s.h.LeftClick(c.mouseX, SwatchRowY);
    EXPECT_EQ(s.w.Strip().CurrentSlot, c.selected);
    EXPECT_EQ(s.w.Strip().MarkedSlot, c.selected);
    EXPECT_EQ(s.w.Strip().JoinMode, c.joinMode);
  }
}

TEST(StripSwatchPress, SelectingMovesTheMarkAndRestoresTheOldSwatch) {
  StripWindow s;
  s.h.LeftClick(32, SwatchRowY);
  EXPECT_EQ(s.w.Strip().CurrentSlot, 0);
  EXPECT_EQ(s.At(13, T + 8), PaperOutline);  // the mark on the mixture, in its outline colour
  EXPECT_EQ(s.At(19, T + 14), Paper);
  for (int y = T + 5; y <= T + 24; ++y)
    for (int x = 190; x <= 209; ++x) ASSERT_EQ(s.At(x, y), Rgb(0, 255, 0)) << x << "," << y;  // slot 6 unmarked
  s.h.LeftClick(MouseX(9), SwatchRowY);
  EXPECT_EQ(s.w.Strip().CurrentSlot, 9);
  EXPECT_EQ(s.At(13, T + 8), Paper);
  EXPECT_EQ(s.At(270 + 13, T + 8), Rgb(128, 128, 128));  // black's outline
  EXPECT_FALSE(s.w.Stroke().LeftPainting);
}

TEST(StripSwatchPress, TheWaterPanelTogglesJoinedStrokesAndARepaintTurnsThemOff) {
  StripWindow s;
  s.h.LeftClick(45, SwatchRowY);
  EXPECT_TRUE(s.w.Strip().JoinMode);
  EXPECT_EQ(s.At(46, T + 11), PaperOutline);  // the join indicator's rings
  EXPECT_EQ(s.At(47, T + 12), PaperOutline);
  EXPECT_EQ(s.At(49, T + 14), Paper);
  EXPECT_EQ(s.At(43, T + 8), Paper);  // no undo indicator
  s.h.LeftClick(45, SwatchRowY);
  EXPECT_FALSE(s.w.Strip().JoinMode);
  EXPECT_EQ(s.At(46, T + 11), Paper);
  EXPECT_EQ(s.At(39, T + 4), PaperOutline);  // the panel itself stays

  s.h.LeftClick(45, SwatchRowY);
  s.FullRedraw();
  EXPECT_FALSE(s.w.Strip().JoinMode);
  EXPECT_EQ(s.At(46, T + 11), Paper);

  // With the undo indicator on (a stroke taken back), redrawing the panel keeps it.
  s.h.LeftClick(100, 100);
  s.RightClick(MouseX(5), 600);
  ASSERT_TRUE(s.w.Strip().UndoShown);
  s.h.LeftClick(45, SwatchRowY);
  EXPECT_EQ(s.At(43, T + 8), PaperOutline);
  EXPECT_EQ(s.At(46, T + 11), PaperOutline);
}

TEST(StripBarPress, TheLevelFollowsTheRowAndABodyPressEmptiesATube) {
  const struct {
    int column;
    int mouseY;
    int level;
  } cases[] = {
      {5, T + 25, 0},                                                      // the top of the bar area: the tube's cap
      {5, Base - 1, 0},                                                    // Y = LevelBase, the tube's bottom line
      {5, Base, 1},     {5, Base + 9, 10}, {5, 727, 174}, {0, T + 25, 1},  // the mixture's brush is at least one pixel
      {0, Base, 1},     {0, Base + 1, 2},  {0, 700, 147}, {1, Base + 19, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.column << " y " << c.mouseY);
    StripWindow s;
    s.SetLevel(c.column, 30);
    s.h.LeftDown(MouseX(c.column), c.mouseY);
    EXPECT_EQ(s.w.Strip().Slots[c.column].Level, c.level);
    EXPECT_EQ(s.w.Strip().Slots[c.column].DrawnLevel, c.level);
    EXPECT_EQ(s.w.Strip().LevelColumn, c.column);
    EXPECT_FALSE(s.w.Stroke().LeftPainting);
    // The old bar of 30 rows is gone below the new level.
    const int x0 = 30 * c.column;
    if (c.level < 30) {
      EXPECT_EQ(s.At(x0 + 15, Base + 29), Paper);
    }
    if (c.level >= 2) {
      EXPECT_EQ(s.At(x0 + 7, Base + c.level - 1), OutlineColour(ColourOf(s.w.Strip().Slots[c.column])));
    }
    s.h.LeftUp(MouseX(c.column), c.mouseY);
  }
}

TEST(StripBarPress, SetsBarExtraForTheSlotPressed) {
  const struct {
    int column;
    int extra;
  } cases[] = {{0, 4}, {1, 4}, {3, 0}, {12, 2}};
  for (const auto& c : cases) {
    StripWindow s;
    s.SetLevel(c.column, 7);
    EXPECT_EQ(s.w.Strip().BarExtra, c.extra) << c.column;
  }
}

TEST(StripBarPress, OneTubeMakesTheMixtureItsColourAndWaterThenOnlyThinsIt) {
  StripWindow s;
  s.SetLevel(8, 20);  // red
  const PaintSlot& mixture = s.w.Strip().Slots[0];
  EXPECT_EQ(ColourOf(mixture), (RgbBytes{255, 0, 0}));
  EXPECT_EQ(mixture.Dilution, 0);
  EXPECT_EQ(s.At(10, T + 5), Rgb(255, 0, 0));    // the mixture's swatch
  EXPECT_EQ(s.At(12, T + 26), Rgb(255, 0, 0));   // its pure swatch
  EXPECT_EQ(s.At(8, Base + 1), Rgb(255, 0, 0));  // the inside of its bar, x 8 to 27
  EXPECT_EQ(s.At(27, Base + 96), Rgb(255, 0, 0));
  EXPECT_EQ(s.At(7, Base + 1), PaperOutline);  // its outline keeps the colour it was made with
  EXPECT_EQ(s.At(8, Base + 97), PaperOutline);

  s.SetLevel(1, 20);  // the water: T 40, W 5100
  EXPECT_EQ(ColourOf(mixture), (RgbBytes{255, 0, 0}));
  EXPECT_EQ(mixture.Dilution, 128);
  EXPECT_EQ(s.At(10, T + 5), Rgb(222, 240, 240));  // thinned over the paper
  EXPECT_EQ(s.At(12, T + 26), Rgb(255, 0, 0));
  EXPECT_EQ(s.w.Strip().Slots[18].Dilution, 128);  // the scratch slot holds the new mixture too

  // Emptying both gives the paper colour back.
  s.SetLevel(8, 0);
  s.SetLevel(1, 0);
  EXPECT_EQ(ColourOf(mixture), (RgbBytes{220, 255, 255}));
  EXPECT_EQ(mixture.Dilution, 0);
}

TEST(StripBarPress, TheMarkSurvivesTheMixtureSwatchWhenTheMixtureIsSelected) {
  StripWindow s;
  s.h.LeftClick(20, SwatchRowY);
  s.SetLevel(7, 10);  // blue
  EXPECT_EQ(s.At(10, T + 5), Rgb(0, 0, 255));
  EXPECT_EQ(s.At(13, T + 8), PaperOutline);  // the mark, in slot 0's objects as they were made
}

TEST(LevelDrag, FollowsTheMouseAcrossColumnsAndWrapsFarBelow) {
  StripWindow s;
  s.h.LeftDown(MouseX(3), LevelY(10));
  s.h.Move(MouseX(3), LevelY(40));
  EXPECT_EQ(s.w.Strip().Slots[3].Level, 40);
  s.h.Move(MouseX(4), LevelY(5));  // onto the next column
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 5);
  EXPECT_EQ(s.w.Strip().Slots[3].Level, 40);
  EXPECT_EQ(s.w.Strip().LevelColumn, 4);
  s.h.Move(-100, LevelY(7));  // left of every column: still column 4
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 7);
  s.h.Move(MouseX(25), LevelY(8));  // right of the last tube: still column 4
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 8);
  EXPECT_EQ(s.w.Strip().LevelColumn, 4);
  s.h.Move(MouseX(4), T + 20);  // up into the swatch row
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 0);
  s.h.Move(MouseX(4), LevelY(300));  // a byte: 300 becomes 44
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 44);
  EXPECT_EQ(s.w.Strip().Slots[4].DrawnLevel, 44);
  s.h.Move(MouseX(4), LevelY(256));
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 0);
  s.h.LeftUp(MouseX(4), LevelY(256));
  s.h.Move(MouseX(4), LevelY(50));  // no button: no drag
  EXPECT_EQ(s.w.Strip().Slots[4].Level, 0);
}

TEST(LevelDrag, TheMixturesBrushStaysAtLeastOneButWrapsToZero) {
  StripWindow s;
  s.h.LeftDown(MouseX(0), LevelY(50));
  s.h.Move(MouseX(0), Base - 1);
  EXPECT_EQ(s.w.Strip().Slots[0].Level, 1);
  s.h.Move(MouseX(0), LevelY(256));
  EXPECT_EQ(s.w.Strip().Slots[0].Level, 0);
  s.h.Move(MouseX(0), LevelY(300));
  EXPECT_EQ(s.w.Strip().Slots[0].Level, 44);
  s.h.LeftUp(MouseX(0), LevelY(300));
}

TEST(LevelDrag, TheMixtureFollowsEveryStep) {
  StripWindow s;
  s.h.LeftDown(MouseX(8), LevelY(10));  // red
  s.h.Move(MouseX(3), LevelY(10));      // yellow at the same level: MixCurve of the means
  EXPECT_EQ(ColourOf(s.w.Strip().Slots[0]), (RgbBytes{255, MixCurve[127], 0}));
  EXPECT_EQ(s.At(10, T + 5), Rgb(255, MixCurve[127], 0));
  s.h.LeftUp(MouseX(3), LevelY(10));
}

// Bars brought up and down by presses and drags end up as the full redraw draws them.
TEST(StripLevels, PressesAndDragsLeaveTheStripAsAFullRedrawDrawsIt) {
  StripWindow s;
  s.SetLevel(3, 40);
  s.SetLevel(3, 12);
  s.SetLevel(5, 1);
  s.SetLevel(12, 60);  // watery: a wider bar
  s.h.LeftDown(MouseX(12), LevelY(30));
  s.h.Move(MouseX(12), LevelY(2));
  s.h.Move(MouseX(13), LevelY(25));
  s.h.Move(MouseX(13), LevelY(3));
  s.h.Move(MouseX(1), LevelY(15));
  s.h.LeftUp(MouseX(1), LevelY(15));
  s.SetLevel(9, 2);
  s.SetLevel(9, 1);
  s.h.LeftClick(MouseX(4), SwatchRowY);
  const auto incremental = s.StripPixels(30);  // slot 0's bar keeps its older outline colour
  s.FullRedraw();
  EXPECT_TRUE(incremental == s.StripPixels(30));
}

TEST(StripLevels, ABarTallerThanItsDrawnLevelIsStillErased) {
  PaletteContents palette = DefaultPaletteContents();
  palette.Slots[5].Level = 30;
  palette.Slots[5].DrawnLevel = 0;
  StripWindow s(true, palette);
  s.SetLevel(5, 10);
  const auto pressed = s.StripPixels(30);
  s.FullRedraw();
  EXPECT_TRUE(pressed == s.StripPixels(30));
}

// The column-0 press remakes the mixture's brush only when its colour differs from the one
// the brush was last made with, so every remaking has to keep that colour.
TEST(StripBarPress, TheMixtureBrushIsRemadeWheneverItsColourIsStale) {
  StripWindow s;
  s.SetLevel(3, 10);  // yellow
  s.SetLevel(0, 50);
  EXPECT_EQ(s.w.Strip().SlotInk[0]->brush.colour, PaletteRgb(255, 255, 0));
  EXPECT_EQ(s.w.Strip().MixtureBrushColour, (RgbBytes{255, 255, 0}));
  s.SetLevel(3, 0);
  s.SetLevel(7, 10);  // blue
  s.FullRedraw();     // remakes slot 0's objects in blue
  EXPECT_EQ(s.w.Strip().SlotInk[0]->brush.colour, PaletteRgb(0, 0, 255));
  EXPECT_EQ(s.w.Strip().MixtureBrushColour, (RgbBytes{0, 0, 255}));
  s.SetLevel(7, 0);
  s.SetLevel(3, 10);  // yellow again
  s.SetLevel(0, 60);
  EXPECT_EQ(s.w.Strip().SlotInk[0]->brush.colour, PaletteRgb(255, 255, 0));
  EXPECT_EQ(s.At(7, Base + 30), OutlineColour({255, 255, 0}));
}

}  // namespace
}  // namespace pelluma::test
