// The rows of the client area that one replayed step can write: the banded replay computes
// them once per step, so that each band paints only the steps that reach it.
#pragma once
#include <cstdint>

#include "document/PointCodes.h"
#include "painting/DiscTable.h"
#include "painting/StrokeHistory.h"

namespace pelluma {

// Rows lo .. hi, inclusive; empty when lo > hi.
struct RowSpan {
  std::int16_t lo = 1, hi = 0;
  bool Empty() const { return lo > hi; }
  bool Meets(int top, int bottom) const { return lo <= hi && hi >= top && lo < bottom; }  // rows top .. bottom - 1
};

// Every row a step of the replay (PaintStep with this brush size, joining, history and point)
// writes on a client area of the given size lies in the result. It runs the step's engine
// with runs that only note rows, and adds the dab the step may stamp. A 1-pixel brush gives
// every row (its stretch is cheap and also writes SegmentDx/Dy, so it is never left out).
RowSpan StepRows(int width, int height, std::int16_t stripTop, const DiscTable& discs, std::uint8_t brushSize,
                 bool joined, const StrokeHistory& history, std::int16_t X, std::int16_t Y);

}  // namespace pelluma
