// Shared pieces of the strip tests: a strip on a bare pixel array and its pixels as characters.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "palette/StripInk.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"

namespace pelluma::test {

// The window's rows, moved up so that a short array holds the whole strip.
constexpr StripLayout SmallStrip{2, 29, 49, 48, 1024, 768};

// The default water's colour, which the strip's ground takes, and its outline colour.
inline constexpr Colour Paper = Rgb(220, 255, 255);
inline constexpr Colour PaperOutline = Rgb(92, 127, 127);

struct BareStrip {
  PixelArray pixels{1024, 140};
  DrawingSurface dc{pixels};
  BareStrip() { pixels.Fill(Paper); }
};

// Rows top..bottom of columns left..right as characters; colours missing from the legend are '?'.
inline std::vector<std::string> Chars(const PixelArray& p, int left, int top, int right, int bottom,
                                      const std::map<Colour, char>& legend) {
  std::vector<std::string> rows;
  for (int y = top; y <= bottom; ++y) {
    std::string row;
    for (int x = left; x <= right; ++x) {
      const auto found = legend.find(p.Get(x, y));
      row += found == legend.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

inline Colour Plain(RgbBytes c) { return Rgb(c.Red, c.Green, c.Blue); }

}  // namespace pelluma::test
