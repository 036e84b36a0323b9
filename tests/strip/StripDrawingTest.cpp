// The strip's elements on a bare pixel array: every shape and colour of the geometry table.
#include <gtest/gtest.h>

#include "palette/StripDrawing.h"
#include "strip/StripTestSupport.h"

namespace pelluma::test {
namespace {

constexpr RgbBytes Green{0, 255, 0};
const StripInk GreenInk = MakeStripInk(Green);
const Colour GreenOutline = OutlineColour(Green);
constexpr int T = SmallStrip.StripTop;
constexpr int Base = SmallStrip.LevelBase;

PaintSlot Paint(std::uint8_t dilution, RgbBytes c, std::uint8_t brushSize = 0, std::uint8_t level = 0) {
  return {dilution, c.Red, c.Green, c.Blue, brushSize, level, level};
}

// Every pixel equal to `c` lies inside the box and every pixel of the box is `c`.
void ExpectExactly(const PixelArray& p, Colour c, int left, int top, int right, int bottom) {
  int outside = 0, missing = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      const bool in = x >= left && x <= right && y >= top && y <= bottom;
      if (in && p.Get(x, y) != c) ++missing;
      if (!in && p.Get(x, y) == c) ++outside;
    }
  EXPECT_EQ(missing, 0) << "pixels of the box in another colour";
  EXPECT_EQ(outside, 0) << "pixels of that colour outside the box";
}

TEST(StripDrawing, BackgroundIsOutlinedInBlackAndFilledWithItsBrush) {
  BareStrip s;
  s.pixels.Fill(White);
  DrawStripBackground(s.dc, SmallStrip, CreateSolidBrush(PaletteRgb(220, 255, 255)));
  // (0, T, 1023, 767): the right edge is x 1022, x 1023 is left alone, the bottom edge is off the array.
  for (int x = 0; x <= 1022; ++x) EXPECT_EQ(s.pixels.Get(x, T), Black) << x;
  EXPECT_EQ(s.pixels.Get(1023, T), White);
  EXPECT_EQ(s.pixels.Get(0, T + 50), Black);
  EXPECT_EQ(s.pixels.Get(1022, T + 50), Black);
  EXPECT_EQ(s.pixels.Get(1023, T + 50), White);
  EXPECT_EQ(s.pixels.Get(1, T + 1), Paper);
  EXPECT_EQ(s.pixels.Get(500, s.pixels.Height() - 1), Paper);
  EXPECT_EQ(s.pixels.Get(500, T - 1), White);
}

TEST(StripDrawing, SwatchIsTwentyPixelsSquareThinnedOverTheGroundReadLeftOfTheMixtureBar) {
  BareStrip s;
  s.pixels.Set(4, Base - 3, Rgb(0, 0, 200));  // the ground point
  DrawSwatch(s.dc, SmallStrip, 5, Paint(8, {200, 100, 0}));
  const Colour thinned = Rgb(100, 50, 100);
  ExpectExactly(s.pixels, thinned, 160, T + 5, 179, T + 24);

  // Opaque paint ignores the ground; each swatch reads it afresh.
  DrawSwatch(s.dc, SmallStrip, 7, Paint(0, {1, 2, 3}));
  ExpectExactly(s.pixels, Rgb(1, 2, 3), 220, T + 5, 239, T + 24);
  s.pixels.Set(4, Base - 3, Rgb(0, 0, 0));
  DrawSwatch(s.dc, SmallStrip, 9, Paint(8, {200, 100, 0}));
  ExpectExactly(s.pixels, Rgb(100, 50, 0), 280, T + 5, 299, T + 24);
}

TEST(StripDrawing, PureSwatchIsSlot0sOwnColourSixteenPixelsSquare) {
  BareStrip s;
  DrawPureSwatch(s.dc, SmallStrip, Paint(200, {9, 8, 7}));
  ExpectExactly(s.pixels, Rgb(9, 8, 7), 12, T + 26, 27, T + 41);
}

TEST(StripDrawing, TubeIsFarCapBodyNearCapThenBottomLinePaperPixelAndMergedEdge) {
  BareStrip s;
  s.pixels.Fill(White);
  DrawTube(s.dc, SmallStrip, 1, GreenInk, CreatePen(Paper));
  const std::map<Colour, char> legend{{White, '.'}, {GreenOutline, 'o'}, {Plain(Green), '#'}, {Paper, 'p'}};
  // Columns x0 + 7 .. x0 + 34 of column 1 (x0 = 30), rows TubeTop .. TubeBottom.
  const std::vector<std::string> expected{
      "...oooooooooooooooooooooo...", "..o####o#################o..", "..o####o#################o..",
      ".o######o#################o.", ".o######o#################o.", ".o######o#################o.",
      "o########o#################o", "o########o#################o", "o########o#################o",
      "o########o#################o", "o########o#################o", "o########o#################o",
      "o########o#################o", "o########o#################o", ".o######o#################o.",
      ".o######o#################o.", ".o######o#################o.", "..o####o#################o..",
      "..o####o##############o##o..",  // the merged edge stops short of TubeBottom - 2
      "ooooooooooooooooooooooooo...",  // LevelBase: the bottom line closed under the near cap
      ".....p......................",  // (x0 + 12, TubeBottom) in the paper pen
  };
  EXPECT_EQ(Chars(s.pixels, 37, SmallStrip.TubeTop, 64, SmallStrip.TubeBottom, legend), expected);
  // Nothing outside x0 + 7 .. x0 + 34.
  EXPECT_EQ(Chars(s.pixels, 36, 0, 36, 139, legend), std::vector<std::string>(140, "."));
  EXPECT_EQ(Chars(s.pixels, 65, 0, 65, 139, legend), std::vector<std::string>(140, "."));
}

// An outlined box (inclusive corners): its edges in `outline`, its inside in `fill`, and
// neither colour anywhere else.
void ExpectBox(const PixelArray& p, Colour outline, Colour fill, int left, int top, int right, int bottom) {
  int wrong = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      const bool in = x >= left && x <= right && y >= top && y <= bottom;
      const bool edge = in && (x == left || x == right || y == top || y == bottom);
      const Colour c = p.Get(x, y);
      const bool ok = edge ? c == outline : in ? c == fill : c != outline && c != fill;
      if (!ok && ++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
}

const Colour GreenFill = Plain(Green);

TEST(StripDrawing, LevelBarHangsLevelRowsFromLevelBaseAndBarExtraWidensIt) {
  const struct {
    int level;
    int extra;
  } cases[] = {{1, 0}, {2, 0}, {3, 2}, {10, 3}, {98, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " extra " << c.extra);
    BareStrip s;
    DrawLevelBar(s.dc, SmallStrip, 2, GreenInk, c.extra, c.level);  // x0 = 60
    ExpectBox(s.pixels, GreenOutline, GreenFill, 67, Base, 84 + c.extra, Base + c.level - 1);
  }
}

TEST(StripDrawing, LevelZeroDrawsNoBarAndNoDivider) {
  BareStrip s;
  DrawSlotLevel(s.dc, SmallStrip, 4, Paint(0, Green, 0, 0), GreenInk);
  ExpectExactly(s.pixels, Paper, 0, 0, 1023, 139);
}

TEST(StripDrawing, LevelOfOneIsASingleOutlineRowOnLevelBase) {
  BareStrip s;
  DrawSlotLevel(s.dc, SmallStrip, 3, Paint(0, Green, 0, 1), GreenInk);
  ExpectExactly(s.pixels, GreenOutline, 97, Base, 114, Base);
}

TEST(StripDrawing, DividerMarksWhereAnOpaqueBarWouldEnd) {
  BareStrip s;
  DrawLevelDivider(s.dc, SmallStrip, 3, GreenInk, 3, 6);
  ExpectExactly(s.pixels, GreenOutline, 100, Base, 100, Base + 5);
  // Watery paint: the divider inside a wider bar, on its outline rows and across its fill.
  BareStrip w;
  DrawSlotLevel(w.dc, SmallStrip, 3, Paint(200, Green, 0, 5), GreenInk);
  EXPECT_EQ(w.pixels.Get(101, Base + 2), GreenOutline);  // x0 + 7 + 4
  EXPECT_EQ(w.pixels.Get(100, Base + 2), GreenFill);
  EXPECT_EQ(w.pixels.Get(118, Base + 2), GreenOutline);  // the bar's right edge, x0 + 24 + 4
  EXPECT_EQ(w.pixels.Get(119, Base + 2), Paper);
}

TEST(StripDrawing, SizeBarIsFiveWideForOpaqueAndThreeForWateryPaint) {
  BareStrip opaque;
  DrawSizeBar(opaque.dc, SmallStrip, 4, GreenInk, Paint(0, Green, 17));
  ExpectBox(opaque.pixels, GreenOutline, GreenFill, 150, Base, 154, Base + 16);
  BareStrip watery;
  DrawSizeBar(watery.dc, SmallStrip, 4, GreenInk, Paint(1, Green, 17));
  ExpectBox(watery.pixels, GreenOutline, GreenFill, 150, Base, 152, Base + 16);
}

TEST(StripDrawing, TheLastOfThirtyTwoTubesStartsAtX960WithItsSizeBarAt990To994) {
  BareStrip s;
  s.pixels.Fill(White);
  DrawTubeColumn(s.dc, SmallStrip, 32, Paint(0, Green, 3, 0), GreenInk, CreatePen(Paper));
  int leftmost = 1024, rightmost = -1;
  for (int y = 0; y < s.pixels.Height(); ++y)
    for (int x = 0; x < 1024; ++x)
      if (s.pixels.Get(x, y) != White) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
  EXPECT_EQ(leftmost, 967);                        // the near cap at x0 + 7
  EXPECT_EQ(rightmost, 994);                       // the far cap and the size bar end at x0 + 34
  EXPECT_EQ(s.pixels.Get(970, T + 5), GreenFill);  // the swatch from x0 + 10
  EXPECT_EQ(s.pixels.Get(969, T + 5), White);
  for (int x = 990; x <= 994; ++x) EXPECT_EQ(s.pixels.Get(x, Base + 2), GreenOutline) << x;  // bottom of the size bar
  EXPECT_EQ(s.pixels.Get(992, Base + 1), GreenFill);
}

TEST(StripDrawing, SelectionMarkIsAFiveThickFrameAroundThreeByThreeOfTheColour) {
  BareStrip s;
  DrawSelectionMark(s.dc, SmallStrip, 6, GreenInk);  // x0 = 180
  std::vector<std::string> expected(13, std::string(13, 'o'));
  for (int y = 5; y <= 7; ++y) expected[y].replace(5, 3, "###");
  EXPECT_EQ(Chars(s.pixels, 193, T + 8, 205, T + 20, {{GreenOutline, 'o'}, {GreenFill, '#'}}), expected);
  ExpectExactly(s.pixels, GreenFill, 198, T + 13, 200, T + 15);
}

TEST(StripDrawing, WaterPanelAndItsIndicators) {
  const StripInk water = MakeStripInk({220, 255, 255});
  const Colour outline = OutlineColour({220, 255, 255});
  const Colour fill = PaletteRgb(220, 255, 255) & 0xFFFFFF;
  BareStrip panel;
  panel.pixels.Fill(White);
  DrawWaterPanel(panel.dc, SmallStrip, water);
  ExpectBox(panel.pixels, outline, fill, 39, T + 4, 60, T + 25);

  // Two nested outlines each: the undo indicator's ring at 43..55 and 44..54, the join
  // indicator's at 46..52 and 47..51.
  const std::map<Colour, char> legend{{outline, 'o'}, {fill, '.'}};
  BareStrip undo;
  DrawUndoIndicator(undo.dc, SmallStrip, water);
  auto rows = Chars(undo.pixels, 42, T + 7, 56, T + 21, legend);
  EXPECT_EQ(rows[0], "...............");
  EXPECT_EQ(rows[1], ".ooooooooooooo.");
  EXPECT_EQ(rows[2], ".ooooooooooooo.");
  EXPECT_EQ(rows[3], ".oo.........oo.");
  EXPECT_EQ(rows[13], ".ooooooooooooo.");
  EXPECT_EQ(rows[14], "...............");
  BareStrip join;
  DrawJoinIndicator(join.dc, SmallStrip, water);
  rows = Chars(join.pixels, 45, T + 10, 53, T + 18, legend);
  EXPECT_EQ(rows, (std::vector<std::string>{".........", ".ooooooo.", ".ooooooo.", ".oo...oo.", ".oo...oo.",
                                            ".oo...oo.", ".ooooooo.", ".ooooooo.", "........."}));
}

TEST(StripDrawing, MixtureColumnHasItsWideBarASwatchAndThePureSwatch) {
  BareStrip s;
  const PaintSlot mixture = Paint(8, {20, 40, 60}, 60, 60);
  const StripInk ink = MakeStripInk(ColourOf(mixture));
  DrawMixtureColumn(s.dc, SmallStrip, mixture, ink);
  EXPECT_EQ(s.pixels.Get(7, Base), OutlineColour({20, 40, 60}));
  EXPECT_EQ(s.pixels.Get(28, Base + 50), OutlineColour({20, 40, 60}));  // x 7 to 28: BarExtra 4
  EXPECT_EQ(s.pixels.Get(29, Base + 50), Paper);
  EXPECT_EQ(s.pixels.Get(8, Base + 1), Rgb(20, 40, 60));
  EXPECT_EQ(s.pixels.Get(8, Base + 58), Rgb(20, 40, 60));
  EXPECT_EQ(s.pixels.Get(8, Base + 59), OutlineColour({20, 40, 60}));
  EXPECT_EQ(s.pixels.Get(8, Base + 60), Paper);
  EXPECT_EQ(s.pixels.Get(10, T + 5), Rgb(120, 147, 157));  // thinned over the paper: (220 + 20) div 2 ...
  EXPECT_EQ(s.pixels.Get(12, T + 26), Rgb(20, 40, 60));    // the pure swatch is not thinned
  EXPECT_EQ(s.pixels.Get(27, T + 41), Rgb(20, 40, 60));
}

TEST(StripDrawing, WaterColumnShowsThePanelInsteadOfASwatchAndNoSizeBar) {
  BareStrip s;
  const PaintSlot water = Paint(255, {220, 255, 255}, 40, 6);
  const StripInk ink = MakeStripInk(ColourOf(water));
  const Colour outline = OutlineColour(ColourOf(water));
  DrawTubeColumn(s.dc, SmallStrip, 1, water, ink, CreatePen(Paper));
  EXPECT_EQ(s.pixels.Get(39, T + 4), outline);  // the panel, not a swatch at x0 + 10
  EXPECT_EQ(s.pixels.Get(60, T + 25), outline);
  EXPECT_EQ(s.pixels.Get(61, T + 25), Paper);
  EXPECT_EQ(s.pixels.Get(41, Base + 5), outline);  // the divider at x0 + 7 + 4
  EXPECT_EQ(s.pixels.Get(58, Base + 5), outline);  // the bar's right edge at x0 + 28
  EXPECT_EQ(s.pixels.Get(61, Base + 2), Paper);    // no size bar
}

// Drawn from any level to any other, a bar ends up as if drawn fresh at the new one; the
// tube above it keeps its bottom line.
TEST(StripDrawing, ShowSlotLevelEndsAsAFreshBarAtTheNewLevel) {
  const Pen paperPen = CreatePen(Paper);
  const Brush paperBrush = CreateSolidBrush(PaletteRgb(220, 255, 255));
  const struct {
    int slot;
    std::uint8_t dilution;
    int from, to;
  } cases[] = {
      {3, 0, 0, 10},  {3, 0, 10, 0},    {3, 0, 10, 1}, {3, 0, 1, 2},  {3, 0, 40, 39}, {3, 0, 2, 90},
      {12, 1, 30, 5}, {20, 200, 5, 60}, {0, 0, 98, 1}, {0, 0, 1, 98}, {0, 0, 50, 0},  {1, 255, 20, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " from " << c.from << " to " << c.to);
    const StripInk ink = MakeStripInk(Green);
    auto column = [&](BareStrip& s, int level) {
      PaintSlot paint = Paint(c.dilution, Green, 9, std::uint8_t(level));
      if (c.slot == 0)
        DrawMixtureColumn(s.dc, SmallStrip, paint, ink);
      else
        DrawTubeColumn(s.dc, SmallStrip, c.slot, paint, ink, paperPen);
    };
    BareStrip changed, fresh;
    column(changed, c.from);
    PaintSlot paint = Paint(c.dilution, Green, 9, std::uint8_t(c.to));
    ShowSlotLevel(changed.dc, SmallStrip, c.slot, paint, ink, c.from, paperPen, paperBrush);
    column(fresh, c.to);
    int differing = 0;
    for (int y = 0; y < 140; ++y)
      for (int x = 0; x < 1024; ++x) differing += changed.pixels.Get(x, y) != fresh.pixels.Get(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(StripDrawing, MixtureBarInsideIsRepaintedInTheNewColourOnlyAboveLevelTwo) {
  BareStrip s;
  DrawPureSwatch(s.dc, SmallStrip, Paint(0, {1, 1, 1}));  // something that must stay
  PaintMixtureBarInside(s.dc, SmallStrip, Paint(0, {5, 6, 7}, 0, 40));
  ExpectExactly(s.pixels, Rgb(5, 6, 7), 8, Base + 1, 27, Base + 38);
  for (int level : {0, 1, 2}) {
    BareStrip low;
    PaintMixtureBarInside(low.dc, SmallStrip, Paint(0, {5, 6, 7}, 0, std::uint8_t(level)));
    ExpectExactly(low.pixels, Paper, 0, 0, 1023, 139);
  }
}

}  // namespace
}  // namespace pelluma::test
