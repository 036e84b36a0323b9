// Test helpers for the brush engines: runs that record every pixel visit (and the passes), plain
// per-pixel reference runs for both paint families, and one engine call described as data.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/DabOutline.h"
#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "engines/SegmentPasses.h"
#include "painting/DiscTable.h"
#include "surface/DrawingSurface.h"
#include "surface/MixRule.h"

namespace pelluma::test {

using Pixel = std::pair<int, int>;  // (x, y)

inline const DiscTable& Table() {
  static const DiscTable table;
  return table;
}

// The dispatcher's copy: row Half of the table.
inline DiscRow RowFor(int size) { return Table()[(size - 1) / 2]; }

// The pixels a family's runs would visit, in order: column runs walk down and stop at the first
// row at or below StripTop, row runs walk right with no test. Nothing is clipped to a surface.
struct RecordingRuns {
  explicit RecordingRuns(int stripTop) : stripTop(stripTop) {}
  void Column(int x, int yFrom, int yTo) {
    for (int y = yFrom; y <= yTo && y < stripTop; ++y) Visit(x, y);
  }
  void Row(int xFrom, int xTo, int y) {
    for (int x = xFrom; x <= xTo; ++x) Visit(x, y);
  }
  void BeginPass(Pass p, int) { passes.push_back(p); }

  void Visit(int x, int y) {
    pixels.emplace_back(x, y);
    pixelPass.push_back(passes.empty() ? Pass::Cap : passes.back());
  }

  int stripTop;
  std::vector<Pixel> pixels;
  std::vector<Pass> pixelPass;  // the pass each visit belongs to
  std::vector<Pass> passes;
};

// MixPixelDirect: mixed = (W x canvas + 8 x paint) div (W + 8) per channel, reading the pixel
// from the surface; outside the client area the read gives white and the write has no effect.
inline void MixPixelDirect(DrawingSurface& surface, int x, int y, std::uint8_t W, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
  surface.SetPixel(x, y, MixColours(surface.GetPixel(x, y), {W, R, G, B}));
}

// The families' runs written the plain way: one surface call per pixel.
struct ReferenceOpaqueRuns {
  DrawingSurface& surface;
  Colour colour;
  int stripTop;
  void Column(int x, int yFrom, int yTo) {
    for (int y = yFrom; y <= yTo; ++y) {
      if (y >= stripTop) return;
      surface.SetPixel(x, y, colour);
    }
  }
  void Row(int xFrom, int xTo, int y) {
    for (int x = xFrom; x <= xTo; ++x) surface.SetPixel(x, y, colour);
  }
};

struct ReferenceMixingRuns {
  DrawingSurface& surface;
  std::uint8_t dilution, red, green, blue;
  int stripTop;
  void Column(int x, int yFrom, int yTo) {
    for (int y = yFrom; y <= yTo; ++y) {
      if (y >= stripTop) return;
      MixPixelDirect(surface, x, y, dilution, red, green, blue);
    }
  }
  void Row(int xFrom, int xTo, int y) {
    for (int x = xFrom; x <= xTo; ++x) MixPixelDirect(surface, x, y, dilution, red, green, blue);
  }
};

// One engine call: the current point, the history (9999 = none), Size and StripTop.
struct Step {
  int X, Y;
  int X1, Y1;
  int X2 = NoPoint, Y2 = NoPoint;
  int X3 = NoPoint, Y3 = NoPoint;
  int size = 3;
  int stripTop = 508;
};

inline std::string Describe(const Step& s) {
  std::ostringstream out;
  out << "step (" << s.X1 << "," << s.Y1 << ")->(" << s.X << "," << s.Y << ") Prev2 (" << s.X2 << "," << s.Y2
      << ") Prev3 (" << s.X3 << "," << s.Y3 << ") size " << s.size << " strip " << s.stripTop;
  return out.str();
}

inline bool IsOdd(int size) { return size % 2 == 1; }

// The set-up the engine with dab `far` (0 odd, 1 even) makes for the step.
inline StepKind Prepare(StepGeometry& g, int far, const Step& s) {
  std::int16_t size = std::int16_t(s.size);
  return PrepareStep(g, far, {s.X, s.Y, s.X1, s.Y1, s.X2, s.Y2, s.X3, s.Y3}, size,
                     DabOutline::For(RowFor(s.size), (s.size - 1) / 2));
}

// Runs the engine of the step's parity with any runs; `size` receives the lowered Size.
template <class Runs>
EngineResult RunEngine(Runs& runs, const Step& s, int* size = nullptr) {
  std::int16_t sz = std::int16_t(s.size);
  const DiscRow row = RowFor(s.size);
  const auto i16 = [](int v) { return std::int16_t(v); };
  const StepPoints step{i16(s.X), i16(s.Y), i16(s.X1), i16(s.Y1), i16(s.X2), i16(s.Y2), i16(s.X3), i16(s.Y3)};
  const EngineResult result = IsOdd(s.size) ? OddSegmentEngine(runs, step, sz, i16(s.stripTop), row)
                                            : EvenSegmentEngine(runs, step, sz, i16(s.stripTop), row);
  if (size) *size = sz;
  return result;
}

struct Visits {
  EngineResult result;
  std::vector<Pixel> pixels;
  std::vector<Pass> pixelPass;
  std::vector<Pass> passes;

  std::set<Pixel> Of(Pass p) const {
    std::set<Pixel> out;
    for (std::size_t i = 0; i < pixels.size(); ++i)
      if (pixelPass[i] == p) out.insert(pixels[i]);
    return out;
  }
};

inline Visits Record(const Step& s) {
  RecordingRuns runs(s.stripTop);
  const EngineResult result = RunEngine(runs, s);
  return {result, std::move(runs.pixels), std::move(runs.pixelPass), std::move(runs.passes)};
}

// The visits of a call with a lower StripTop, from those of the same call without it.
inline std::vector<Pixel> Above(const std::vector<Pixel>& pixels, int stripTop) {
  std::vector<Pixel> out;
  std::copy_if(pixels.begin(), pixels.end(), std::back_inserter(out),
               [&](const Pixel& p) { return p.second < stripTop; });
  return out;
}

inline std::set<Pixel> AsSet(const std::vector<Pixel>& v) { return {v.begin(), v.end()}; }

// The pixels of the dab of `size` at (x, y), as StampDisc paints it (rows at or below StripTop
// left out), row by row.
inline std::vector<Pixel> DabPixels(int size, int x, int y, int stripTop) {
  std::vector<Pixel> dab;
  const int half = (size - 1) / 2;
  const DiscRow row = RowFor(size);
  const bool odd = IsOdd(size);
  const int lines = odd ? 2 * half + 1 : 2 * half + 2;
  for (int j = 0; j < lines; ++j) {
    const int e = odd ? DiscExtent(row, half, j) : EvenExtent(row, half, j);
    const int yy = y - half + j;
    if (yy >= stripTop) continue;
    for (int xx = x - e; xx <= x + e + (odd ? 0 : 1); ++xx) dab.emplace_back(xx, yy);
  }
  return dab;
}

}  // namespace pelluma::test
