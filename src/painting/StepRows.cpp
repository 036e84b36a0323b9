/*
 * Dry-runs a step to learn its rows: the engine templates work out the geometry, but the runs they
 * are given record row numbers and paint nothing. Noted rows widen a single lo to hi span, so rows
 * between two noted ones count as reached too.
 */
#include "painting/StepRows.h"

#include <algorithm>

#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "painting/BrushShape.h"
#include "painting/PaintStep.h"

namespace pelluma {
namespace {

// Runs that clip like the pixel runs of the whole client area and remember the rows they reach.
struct RowNotingRuns {
  int width, height, stripTop;
  // Starts crossed, so that lo > hi still holds if nothing visible is noted.
  int lo = 1 << 30, hi = -(1 << 30);

  VisibleLines Visible() const { return {0, width - 1, 0, std::min(height, stripTop) - 1}; }
  void Note(int y0, int y1) {
    lo = std::min(lo, y0);
    hi = std::max(hi, y1);
  }
  void Column(int x, int yFrom, int yTo) {
    if (x < 0 || x >= width) return;
    // With height 600 and stripTop 580, a column from -3 to 700 notes rows 0 to 579.
    const int first = std::max(yFrom, 0), last = std::min({yTo, stripTop - 1, height - 1});
    if (first <= last) Note(first, last);
  }
  void Row(int xFrom, int xTo, int y) {
    if (y < 0 || y >= height || std::max(xFrom, 0) > std::min(xTo, width - 1)) return;
    Note(y, y);
  }
};

}  // namespace

RowSpan StepRows(int width, int height, std::int16_t stripTop, const DiscTable& discs, std::uint8_t brushSize,
                 bool joined, const StrokeHistory& h, std::int16_t X, std::int16_t Y) {
  if (brushSize == 1) return {0, std::int16_t(height - 1)};
  RowNotingRuns runs{width, height, stripTop};
  const DabShape shape = ShapeOf(brushSize);
  bool dab = true;
  if (joined) {
    const DiscRow& row = discs[(shape.Size - 1) / 2];
    const StepPoints step = StepOf(h, X, Y);
    std::int16_t size = shape.Size;
    const EngineResult result = shape.Size % 2 == 1 ? OddSegmentEngine(runs, step, size, stripTop, row)
                                                    : EvenSegmentEngine(runs, step, size, stripTop, row);
    dab = result == EngineResult::StampDab;
  }
  if (dab) {
    // The dab's rows as StampDisc wraps them to 16 bits.
    const int extra = shape.Odd ? 0 : 1;
    // With Y 10 and Half 2, an odd brush covers rows 8 to 12 and an even one 8 to 13. Counting in
    // int lets the loop end even at the 16-bit limit, where row 32768 wraps to -32768 and is
    // dropped.
    for (int y = Y - shape.Half; y <= Y + shape.Half + extra; ++y) {
      const std::int16_t y16 = std::int16_t(y);
      if (y16 < stripTop && y16 >= 0 && y16 < height) runs.Note(y16, y16);
    }
  }
  if (runs.lo > runs.hi) return {};
  return {std::int16_t(runs.lo), std::int16_t(runs.hi)};
}

}  // namespace pelluma
