// The right button in the strip: adding and replacing tubes with the mixture, the limits on
// which slots take it, and taking back the last buffered stroke.
#include <gtest/gtest.h>

#include "palette/StripInk.h"
#include "strip/StripWindowFixture.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

constexpr int StripY = 600;

PaletteContents WithTubes(int tubes) {
  PaletteContents palette = DefaultPaletteContents();
  palette.TubeCount = std::uint8_t(tubes);
  return palette;
}

// A window with `tubes` tubes, its strip drawn and the mixture made red by slot 8.
struct RedMixture : StripWindow {
  explicit RedMixture(int tubes = 17) : StripWindow(true, WithTubes(tubes)) { SetLevel(8, 10); }
};

// A stroke of two points on the canvas: start, point, end in the point buffer.
void BufferAStroke(WindowHarness& h) {
  h.LeftDown(99, 99);
  h.Move(109, 104);
  h.LeftUp(109, 104);
}

TEST(StripRightPress, RightOfTheLastTubeTheMixtureBecomesANewTubeUpTo32) {
  RedMixture s;
  for (int tubes = 17; tubes < 32; ++tubes) {
    SCOPED_TRACE(tubes);
    s.h.RightDown(MouseX(tubes + 1), StripY);
    EXPECT_EQ(s.w.Strip().TubeCount, tubes + 1);
    EXPECT_TRUE(s.w.Stroke().TubePlaced);
    const PaintSlot& tube = s.w.Strip().Slots[tubes + 1];
    EXPECT_EQ(ColourOf(tube), (RgbBytes{255, 0, 0}));
    EXPECT_EQ(tube.Dilution, 0);
    EXPECT_EQ(tube.BrushSize, 98);  // the mixture's level
    EXPECT_EQ(s.w.Strip().ScratchIndex, tubes + 2);
    EXPECT_EQ(ColourOf(s.w.Strip().Slots[tubes + 2]), (RgbBytes{255, 0, 0}));  // the new scratch slot holds the mixture
    ASSERT_TRUE(s.w.Strip().SlotInk[tubes + 1].has_value());
    EXPECT_EQ(s.w.Strip().SlotInk[tubes + 1]->brush.colour, PaletteRgb(255, 0, 0));
    EXPECT_EQ(s.At(30 * (tubes + 1) + 20, TubeTopRow + 10), Rgb(255, 0, 0));
    s.h.RightUp(MouseX(tubes + 1), StripY);
    EXPECT_FALSE(s.w.Stroke().TubePlaced);
  }
  // The 32nd tube's column starts at x 960; its opaque size bar covers x 990 to 994.
  EXPECT_EQ(s.At(967, Base), OutlineColour({255, 0, 0}));
  for (int x = 990; x <= 994; ++x) EXPECT_EQ(s.At(x, Base + 97), OutlineColour({255, 0, 0})) << x;
  EXPECT_EQ(s.At(992, Base + 50), Rgb(255, 0, 0));
  EXPECT_EQ(s.At(995, Base + 50), Paper);
  EXPECT_EQ(s.At(992, Base + 98), Paper);

  s.h.RightDown(1010, StripY);  // column 33 with a full box: the scratch slot takes it, no tube is added
  EXPECT_EQ(s.w.Strip().TubeCount, 32);
  s.h.RightUp(1010, StripY);
}

enum class Outcome { Added, Replaced, Refused };

TEST(StripRightPress, WhichColumnsTakeTheMixture) {
  const struct {
    int tubes;
    int column;
    Outcome outcome;
  } cases[] = {
      {17, 18, Outcome::Added},    {17, 30, Outcome::Added},    {17, 17, Outcome::Refused},
      {17, 12, Outcome::Refused},  {17, 2, Outcome::Refused},   {17, 1, Outcome::Refused},
      {17, 0, Outcome::Refused},   {20, 18, Outcome::Replaced}, {20, 20, Outcome::Replaced},
      {20, 21, Outcome::Added},    {31, 32, Outcome::Added},    {32, 9, Outcome::Refused},
      {32, 2, Outcome::Refused},   {32, 10, Outcome::Replaced}, {32, 12, Outcome::Replaced},
      {32, 17, Outcome::Replaced}, {32, 32, Outcome::Replaced}, {32, 33, Outcome::Replaced},
      {32, 40, Outcome::Refused},  // only from a position outside the client area: no slot there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tubes << " tubes, column " << c.column);
    RedMixture s(c.tubes);
    s.h.SetUpStrip().Slots[c.column].Level = s.h.SetUpStrip().Slots[c.column].DrawnLevel =
        5;  // kept by a replacement; the mixture stays red
    const SlotArray before = s.w.Strip().Slots;
    s.h.RightDown(MouseX(c.column), StripY);
    EXPECT_EQ(s.w.Strip().TubeCount, c.outcome == Outcome::Added ? c.tubes + 1 : c.tubes);
    EXPECT_EQ(s.w.Stroke().TubePlaced, c.outcome == Outcome::Refused ? 0 : 1);
    EXPECT_EQ(s.w.Stroke().TubeRefused, c.outcome == Outcome::Refused ? 1 : 0);
    if (c.outcome == Outcome::Refused) {
      EXPECT_EQ(s.w.Strip().Slots, before);
    } else if (c.outcome == Outcome::Replaced) {
      const PaintSlot& slot = s.w.Strip().Slots[c.column];
      EXPECT_EQ(ColourOf(slot), (RgbBytes{255, 0, 0}));
      EXPECT_EQ(slot.Dilution, 0);
      EXPECT_EQ(slot.BrushSize, 98);
      EXPECT_EQ(slot.Level, before[c.column].Level);  // the tube keeps its level
      EXPECT_EQ(slot.DrawnLevel, before[c.column].DrawnLevel);
      EXPECT_EQ(s.w.Strip().SlotInk[c.column]->brush.colour, PaletteRgb(255, 0, 0));
      if (c.column <= c.tubes) {
        EXPECT_EQ(s.At(30 * c.column + 20, TubeTopRow + 10), Rgb(255, 0, 0));
      }
    }
    s.h.RightUp(MouseX(c.column), StripY);
    EXPECT_FALSE(s.w.Stroke().TubePlaced);
    EXPECT_FALSE(s.w.Stroke().TubeRefused);
  }
}

TEST(StripRightPress, Slot12IsReplacedOnlyInAFullBoxButTheUndoHappensEitherWay) {
  for (int tubes : {17, 32}) {
    SCOPED_TRACE(tubes);
    RedMixture s(tubes);
    BufferAStroke(s.h);
    BufferAStroke(s.h);
    const auto count = s.w.Session().Recorder.PointCount();
    const PaintSlot before = s.w.Strip().Slots[12];
    s.RightClick(MouseX(12), StripY);
    EXPECT_EQ(s.w.Strip().Slots[12] == before, tubes == 17);
    EXPECT_LT(s.w.Session().Recorder.PointCount(), count);  // one stroke taken back
    EXPECT_GT(s.w.Session().Recorder.PointCount(), 0);
    EXPECT_TRUE(s.w.Strip().UndoShown);
    EXPECT_EQ(s.At(43, T + 8), PaperOutline);  // the undo indicator's rings
    EXPECT_EQ(s.At(44, T + 9), PaperOutline);
    EXPECT_EQ(s.At(45, T + 10), Paper);
  }
}

TEST(StripRightPress, WithAnEmptyBufferNothingIsTakenBackAndNoIndicatorShows) {
  RedMixture s;
  ASSERT_EQ(s.w.Session().Recorder.PointCount(), 0);
  s.RightClick(MouseX(4), StripY);
  EXPECT_EQ(s.w.Session().Recorder.PointCount(), 0);
  EXPECT_FALSE(s.w.Strip().UndoShown);
  EXPECT_EQ(s.At(43, T + 8), Paper);
  EXPECT_EQ(s.At(39, T + 4), PaperOutline);  // the panel is there
}

TEST(StripRightPress, RedrawsTheWholeStripWithTheIndicatorsAndTheMark) {
  RedMixture s;
  s.h.LeftClick(45, T + 10);        // joined strokes on
  s.p.Set(700, 650, Rgb(1, 2, 3));  // something on the strip that the background covers
  s.p.Set(5, 600, Rgb(1, 2, 3));
  s.RightClick(MouseX(4), StripY);
  EXPECT_EQ(s.At(700, 650), Paper);
  EXPECT_EQ(s.At(5, 600), Paper);
  EXPECT_EQ(s.At(46, T + 11), PaperOutline);        // the join indicator
  EXPECT_EQ(s.At(193, T + 8), Rgb(128, 127, 128));  // the mark on slot 6
  EXPECT_EQ(s.w.Strip().MarkedSlot, 6);
  // Slot 0's objects are remade from the mixture: its bar is red now.
  EXPECT_EQ(s.w.Strip().SlotInk[0]->brush.colour, PaletteRgb(255, 0, 0));
  EXPECT_EQ(s.At(7, Base + 50), OutlineColour({255, 0, 0}));
  EXPECT_EQ(s.At(12, T + 26), Rgb(255, 0, 0));
  // Everything else as a full redraw draws it, but for the indicator a full redraw leaves off.
  s.h.LeftClick(45, T + 10);
  const auto pressed = s.StripPixels();
  s.FullRedraw();
  EXPECT_TRUE(pressed == s.StripPixels());
}

}  // namespace
}  // namespace pelluma::test
