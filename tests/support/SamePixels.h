// Whether two pixel arrays hold the same picture: the same width and the same pixels, row by row
// (the row padding and the changed rectangles do not count).
#pragma once
#include <algorithm>

#include "surface/PixelArray.h"

namespace pelluma {

// Over the first `rows` rows, which both must have.
inline bool SamePixels(const PixelArray& a, const PixelArray& b, int rows) {
  if (a.Width() != b.Width() || rows > a.Height() || rows > b.Height()) return false;
  for (int y = 0; y < rows; ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  return true;
}

inline bool SamePixels(const PixelArray& a, const PixelArray& b) {
  return a.Height() == b.Height() && SamePixels(a, b, a.Height());
}

}  // namespace pelluma
