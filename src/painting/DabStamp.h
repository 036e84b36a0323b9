// StampDisc: the full round dab at one point, row by row from the top, each row left to right.
#pragma once
#include <climits>
#include <cstdint>

#include "painting/BrushShape.h"
#include "painting/DiscTable.h"
#include "painting/PixelOps.h"

namespace pelluma {

// Odd dabs are centred on (X, Y); even dabs have (X, Y) as the upper-left of their four centre
// pixels and one row and one column more. Rows at or below stripTop are skipped; the rest is
// clipped only by the client area. Coordinates wrap as the 16-bit client coordinates they are.
template <class Op>
void StampDisc(PixelArray& pixels, const DiscRow& row, const DabShape& shape, std::int16_t X, std::int16_t Y,
               std::int16_t stripTop, const Op& op) {
  const int half = shape.Half;
  const int extra = shape.Odd ? 0 : 1;
  // Where no row number wraps, the rows outside the writable ones (a band's) are passed by.
  const bool noWrap = Y - half >= INT16_MIN && Y + half + extra <= INT16_MAX;
  const int top = noWrap ? pixels.WriteTop() : INT_MIN, bottom = noWrap ? pixels.WriteBottom() : INT_MAX;
  const auto paintRow = [&](int y, int w) {
    if (y < top || y >= bottom) return;
    const std::int16_t y16 = std::int16_t(y);
    if (y16 >= stripTop) return;
    ApplyRow(pixels, std::int16_t(X - w), std::int16_t(X + w + extra), y16, op);
  };
  for (int j = 0; j <= half; ++j) paintRow(Y - half + j, row[j]);
  if (shape.Odd) {
    for (int j = half - 1; j >= 0; --j) paintRow(Y + half - j, row[j]);
  } else {
    for (int j = half; j >= 0; --j) paintRow(Y + 1 + half - j, row[j]);
  }
}

}  // namespace pelluma
