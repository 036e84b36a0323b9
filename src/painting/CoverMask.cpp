/*
 * Zeroes a mask area before painting, then finds what stayed unreached by shrinking the rectangle
 * from its four sides, rows first.
 */
#include "painting/CoverMask.h"

#include <algorithm>

namespace pelluma {
namespace {

bool Unreached(PixelArray::Word w) { return (w & PixelArray::Opaque) == 0; }

}  // namespace

void ClearMaskArea(PixelArray& mask, const PixelArray::Rect& area) {
  for (int y = area.top; y <= area.bottom && !area.Empty(); ++y)
    std::fill(mask.Row(y) + area.left, mask.Row(y) + area.right + 1, PixelArray::Word{0});
}

PixelArray::Rect UnreachedWithin(const PixelArray& mask, const PixelArray::Rect& area) {
  PixelArray::Rect open;
  if (area.Empty()) return open;
  const auto rowUnreached = [&](int y) {
    const PixelArray::Word* row = mask.Row(y);
    return std::any_of(row + area.left, row + area.right + 1, Unreached);
  };
  int top = area.top, bottom = area.bottom;
  while (top <= bottom && !rowUnreached(top)) ++top;
  // Past this point some row holds an unreached word, so the upward scan below needs no bound.
  if (top > bottom) return open;
  while (!rowUnreached(bottom)) --bottom;
  // Starts inside out, and each row tests only columns that would widen the box: if only column 9
  // of 0 to 9 is unreached, left stays 9.
  int left = area.right, right = area.left;
  for (int y = top; y <= bottom; ++y) {
    const PixelArray::Word* row = mask.Row(y);
    for (int x = area.left; x < left; ++x)
      if (Unreached(row[x])) {
        left = x;
        break;
      }
    for (int x = area.right; x > right; --x)
      if (Unreached(row[x])) {
        right = x;
        break;
      }
  }
  return {left, top, right, bottom};
}

}  // namespace pelluma
