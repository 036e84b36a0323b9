// Test helpers for the painters: a white client area with its surface, the set of pixels a
// call changed, and the plain per-pixel versions of the optimised pixel loops.
#pragma once
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "painting/BrushShape.h"
#include "painting/DiscTable.h"
#include "painting/PaintStep.h"
#include "surface/DrawingSurface.h"
#include "surface/MixRule.h"

namespace pelluma::test {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

inline const DiscTable& Discs() {
  static const DiscTable table;
  return table;
}

inline constexpr std::int16_t Strip = 508;

struct Client {
  explicit Client(int width = 1024, int height = 728) : pixels(width, height) {}
  PixelArray pixels;
  DrawingSurface surface{pixels};
  PaintTarget Target(std::int16_t stripTop = Strip) { return {surface, Discs(), stripTop}; }
  Colour At(int x, int y) const { return pixels.Get(x, y); }
  // Every pixel that is not white.
  PixelSet Painted() const {
    PixelSet s;
    const PixelArray::Word white = PixelArray::ToWord(White);
    for (int y = 0; y < pixels.Height(); ++y) {
      const PixelArray::Word* row = pixels.Row(y);
      for (int x = 0; x < pixels.Width(); ++x)
        if (row[x] != white) s.emplace(x, y);
    }
    return s;
  }
};

inline PixelSet Shifted(const PixelSet& s, int dx, int dy) {
  PixelSet out;
  for (auto [x, y] : s) out.emplace(x + dx, y + dy);
  return out;
}

// True when every pixel that differs between before and after lies in the dirty rectangle.
inline bool DirtyCovers(const PixelArray& before, PixelArray& after) {
  const PixelArray::Rect d = after.TakeDirty();
  for (int y = 0; y < after.Height(); ++y) {
    const PixelArray::Word *a = before.Row(y), *b = after.Row(y);
    for (int x = 0; x < after.Width(); ++x)
      if (a[x] != b[x] && (d.Empty() || x < d.left || x > d.right || y < d.top || y > d.bottom)) return false;
  }
  return true;
}

// The plain mix of one pixel through the surface's own calls, no memo.
inline void ReferenceMix(DrawingSurface& s, int x, int y, const MixPaint& p) {
  s.SetPixel(x, y, MixColours(s.GetPixel(x, y), p));
}

// The dab the plain way: one surface call per pixel, in the order rows are painted. paint is
// null for opaque paint.
inline void ReferenceDab(DrawingSurface& s, std::uint8_t brushSize, int X, int Y, int stripTop, Colour colour,
                         const MixPaint* mix) {
  const auto put = [&](int x, int y) {
    if (mix)
      ReferenceMix(s, x, y, *mix);
    else
      s.SetPixel(x, y, colour);
  };
  if (brushSize == 1) {
    put(X, Y);
    return;
  }
  const DabShape shape = ShapeOf(brushSize);
  const DiscRow& row = Discs()[shape.Half];
  const int half = shape.Half, extra = shape.Odd ? 0 : 1;
  const auto line = [&](int y, int w) {
    if (y >= stripTop) return;
    for (int x = X - w; x <= X + w + extra; ++x) put(x, y);
  };
  for (int j = 0; j <= half; ++j) line(Y - half + j, row[j]);
  if (shape.Odd)
    for (int j = half - 1; j >= 0; --j) line(Y + half - j, row[j]);
  else
    for (int j = half; j >= 0; --j) line(Y + 1 + half - j, row[j]);
}

}  // namespace pelluma::test
