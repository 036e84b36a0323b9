// The drawing surface's pixel rules on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/DrawingSurface.h"

namespace pelluma {
namespace {

constexpr Colour Pen1 = Rgb(10, 20, 30);
constexpr Colour Fill1 = PaletteRgb(200, 100, 50);

// The array as rows of characters: '.' white, 'o' the pen colour, '#' the brush colour.
std::vector<std::string> Picture(const PixelArray& p) {
  std::vector<std::string> rows;
  for (int y = 0; y < p.Height(); ++y) {
    std::string row;
    for (int x = 0; x < p.Width(); ++x) {
      const Colour c = p.Get(x, y);
      row += c == White ? '.' : c == (Pen1 & 0xFFFFFF) ? 'o' : c == (Fill1 & 0xFFFFFF) ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

struct Fixture {
  PixelArray pixels{8, 6};
  DrawingSurface dc{pixels};
  Fixture() {
    dc.SelectObject(CreatePen(Pen1));
    dc.SelectObject(CreateSolidBrush(Fill1));
  }
};

TEST(DrawingSurface, AFreshSurfaceDrawsWithABlackPenAndAWhiteBrush) {
  PixelArray pixels(4, 4);
  pixels.Fill(Rgb(1, 2, 3));
  DrawingSurface dc(pixels);
  dc.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(pixels.Get(0, 0), Black);
  EXPECT_EQ(pixels.Get(1, 1), White);
}

TEST(DrawingSurface, RectangleCoversLeftToRightMinusOneWithOutlineAndFill) {
  Fixture f;
  f.dc.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Picture(f.pixels),
            (std::vector<std::string>{"........", ".ooooo..", ".o###o..", ".o###o..", ".ooooo..", "........"}));
  Fixture thin;
  thin.dc.Rectangle(2, 2, 5, 3);  // one row high: only the outline's row
  thin.dc.Rectangle(6, 1, 6, 4);  // no width: nothing
  EXPECT_EQ(Picture(thin.pixels),
            (std::vector<std::string>{"........", "........", "..ooo...", "........", "........", "........"}));
}

TEST(DrawingSurface, EllipseIsInscribedSymmetricAndExact) {
  PixelArray pixels(12, 22);
  DrawingSurface dc(pixels);
  dc.SelectObject(CreatePen(Pen1));
  dc.SelectObject(CreateSolidBrush(Fill1));
  dc.Ellipse(1, 1, 11, 21);  // 10 x 20, the shape of a tube's end
  const auto rows = Picture(pixels);
  for (int y = 0; y < 22; ++y) {
    const std::string& row = rows[std::size_t(y)];
    // Mirror about the box's vertical and horizontal centre lines.
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(row[std::size_t(x)], rows[std::size_t(y)][std::size_t(11 - x)]) << x << "," << y;
      EXPECT_EQ(row[std::size_t(x)], rows[std::size_t(21 - y)][std::size_t(x)]) << x << "," << y;
    }
  }
  // Nothing outside the box; the widest rows reach both sides; the outline closes the shape.
  EXPECT_EQ(rows[0], std::string(12, '.'));
  EXPECT_EQ(rows[21], std::string(12, '.'));
  EXPECT_EQ(rows[10], ".o########o.");
  EXPECT_EQ(rows[1].find_first_not_of('.'), 4u);  // the top row is the narrow middle of the box
  for (const auto& row : rows) {
    EXPECT_EQ(row[0], '.');
    EXPECT_EQ(row[11], '.');
    const auto first = row.find_first_not_of('.');
    if (first != std::string::npos) {
      EXPECT_EQ(row[first], 'o');
    }
  }
  EXPECT_EQ(rows[10][1], 'o');
  EXPECT_EQ(rows[10][5], '#');
}

TEST(DrawingSurface, LineToLeavesOutItsEndAndMovesTheCurrentPosition) {
  Fixture f;
  f.dc.MoveTo(1, 1);
  f.dc.LineTo(5, 1);  // x 1..4
  f.dc.LineTo(5, 4);  // y 1..3 of column 5
  EXPECT_EQ(Picture(f.pixels),
            (std::vector<std::string>{"........", ".ooooo..", ".....o..", ".....o..", "........", "........"}));
  f.dc.LineTo(5, 4);  // a line to the current position draws nothing
  EXPECT_EQ(f.pixels.Get(5, 4), White);
}

TEST(DrawingSurface, OutsideTheClientAreaWritesNothingAndReadsInvalid) {
  Fixture f;
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 6}, {-32768, 32767}}) {
    f.dc.SetPixel(x, y, Fill1);
    EXPECT_EQ(f.dc.GetPixel(x, y), InvalidColour);
  }
  EXPECT_TRUE(f.pixels.TakeDirty().Empty());
  EXPECT_EQ(Picture(f.pixels), std::vector<std::string>(6, "........"));
}

TEST(DrawingSurface, PaletteRelativeAndPlainColoursReadBackAlikeAndMarkTheirPixels) {
  Fixture f;
  f.dc.SetPixel(2, 3, PaletteRgb(1, 2, 3));
  f.dc.SetPixel(6, 1, Rgb(1, 2, 3));
  EXPECT_EQ(f.dc.GetPixel(2, 3), Rgb(1, 2, 3));
  EXPECT_EQ(f.dc.GetPixel(6, 1), Rgb(1, 2, 3));
  const auto dirty = f.pixels.TakeDirty();
  EXPECT_EQ((std::vector<int>{dirty.left, dirty.top, dirty.right, dirty.bottom}), (std::vector<int>{2, 1, 6, 3}));
  EXPECT_TRUE(f.pixels.TakeDirty().Empty());
}

}  // namespace
}  // namespace pelluma
