// The engines on a band of rows or a tile (a DrawingSurface over PixelArray::Band or Tile): each
// paints exactly its own pixels of what the same call paints on the whole canvas, and nothing
// else, with every family's runs, whatever the lines the engine leaves out for it.
#include <gtest/gtest.h>

#include <random>

#include "EngineTestSupport.h"

namespace pelluma::test {
namespace {

constexpr int Width = 300, Height = 260, Strip = 236;

// A canvas of many colours, so that a mixing run read in the wrong place shows.
PixelArray Canvas(std::mt19937& random) {
  PixelArray pixels(Width, Height);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      pixels.Set(x, y,
                 Rgb(std::uint8_t(channel(random)), std::uint8_t(channel(random)), std::uint8_t(channel(random))));
  return pixels;
}

enum class Family { Opaque, Merging, Mixing, MergingMixing };

// Where a view may write: rows top .. bottom - 1, columns left .. right - 1.
struct Area {
  int top, bottom, left = 0, right = Width;
  bool Holds(int x, int y) const { return y >= top && y < bottom && x >= left && x < right; }
};

// The step painted by one family's runs into `area` of `pixels`.
void Paint(PixelArray& pixels, const Area& area, Family family, const Step& s) {
  PixelArray band = PixelArray::Tile(pixels, area.top, area.bottom, area.left, area.right);
  DrawingSurface surface(band);
  const Colour paint = PaletteRgb(30, 160, 90);
  switch (family) {
    case Family::Opaque: {
      OpaqueRuns runs(surface, paint, s.stripTop);
      RunEngine(runs, s);
      break;
    }
    case Family::Merging: {
      MergingOpaqueRuns runs(surface, paint, s.stripTop);
      RunEngine(runs, s);
      break;
    }
    case Family::Mixing: {
      MixingRuns runs(surface, {5, 200, 40, 10}, s.stripTop);
      RunEngine(runs, s);
      break;
    }
    case Family::MergingMixing: {
      MergingMixingRuns runs(surface, {5, 200, 40, 10}, s.stripTop);
      RunEngine(runs, s);
      break;
    }
  }
}

// Steps of every size and kind around the middle of the canvas: unit, short and long steps
// along either axis and far off it, with histories near, far or missing.
Step RandomStep(std::mt19937& random) {
  std::uniform_int_distribution<int> size(0, 255), pick(0, 3), near(-40, 40), place(-60, 60);
  const int x1 = Width / 2 + place(random), y1 = Height / 2 + place(random);
  const int spread = pick(random) == 0 ? 600 : (pick(random) == 0 ? 1 : 60);
  std::uniform_int_distribution<int> step(-spread, spread);
  Step s{.X = x1 + step(random), .Y = y1 + step(random), .X1 = x1, .Y1 = y1, .size = size(random), .stripTop = Strip};
  const int far = pick(random) == 0 ? 20 : 1;
  s.X2 = x1 + far * near(random), s.Y2 = y1 + near(random), s.X3 = s.X2 + near(random);
  s.Y3 = s.Y2 + far * near(random);
  if (const int history = pick(random); history == 0)
    s.X2 = s.Y2 = s.X3 = s.Y3 = NoPoint;
  else if (history == 1)
    s.X3 = s.Y3 = NoPoint;
  return s;
}

TEST(EngineBands, EachBandAndTilePaintsExactlyItsPixelsOfTheWholeCanvasResult) {
  std::mt19937 random(34);
  const PixelArray canvas = Canvas(random);
  std::uniform_int_distribution<int> offset(-40, Height), column(-40, Width), lines(1, 60);
  for (int i = 0; i < 300; ++i) {
    const Step s = RandomStep(random);
    for (const Family family : {Family::Opaque, Family::Merging, Family::Mixing, Family::MergingMixing}) {
      PixelArray whole = canvas;
      Paint(whole, {0, Height}, family, s);
      for (int b = 0; b < 5; ++b) {
        // The whole canvas as a band, a band of 34 rows, bands and tiles anywhere.
        const int top = b == 0 ? 0 : offset(random), bottom = b == 0 ? Height : top + (b == 1 ? 34 : lines(random));
        const int left = b < 3 ? 0 : column(random), right = b < 3 ? Width : left + lines(random);
        const Area area{top, bottom, left, right};
        PixelArray banded = canvas;
        Paint(banded, area, family, s);
        for (int y = 0; y < Height; ++y)
          for (int x = 0; x < Width; ++x)
            ASSERT_EQ(banded.Get(x, y), (area.Holds(x, y) ? whole : canvas).Get(x, y))
                << Describe(s) << " family " << int(family) << " rows " << top << ".." << bottom << " columns " << left
                << ".." << right << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace pelluma::test
