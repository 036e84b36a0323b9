#include "surface/DrawingSurface.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pelluma {

void DrawingSurface::FillRow(int x0, int x1, int y, Colour c) {
  if (!pixels_->ClipRowSpan(y, x0, x1)) return;
  std::fill(pixels_->Row(y) + x0, pixels_->Row(y) + x1 + 1, PixelArray::ToWord(c));
  pixels_->MarkDirty(x0, y, x1, y);
}

void DrawingSurface::LineTo(int x, int y) {
  // Bresenham from the current position; the end point is left out.
  int x0 = posX_, y0 = posY_;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    SetPixel(x0, y0, pen_.colour);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  MoveTo(x, y);
}

void DrawingSurface::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right <= left || bottom <= top) return;
  const int lastX = right - 1, lastY = bottom - 1;
  for (int y = top + 1; y < lastY; ++y) FillRow(left + 1, lastX - 1, y, brush_.colour);
  FillRow(left, lastX, top, pen_.colour);
  FillRow(left, lastX, lastY, pen_.colour);
  for (int y = top + 1; y < lastY; ++y) {
    SetPixel(left, y, pen_.colour);
    SetPixel(lastX, y, pen_.colour);
  }
}

void DrawingSurface::Ellipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return;
  // A pixel belongs to the ellipse when its centre lies inside the ellipse inscribed in the box;
  // in doubled coordinates the test is exact integer arithmetic, symmetric about both axes.
  // ((2x+1 - (l+r))^2 * h^2 + (2y+1 - (t+b))^2 * w^2 <= w^2 * h^2)
  const long long w2 = (long long)w * w, h2 = (long long)h * h, limit = w2 * h2;
  std::vector<int> half(h);  // per row: x offset of the leftmost inside pixel from `left`, or -1
  for (int j = 0; j < h; ++j) {
    const long long dy = 2LL * (top + j) + 1 - (top + bottom);
    half[j] = -1;
    for (int i = 0; i <= (w - 1) / 2; ++i) {
      const long long dx = 2LL * (left + i) + 1 - (left + right);
      if (dx * dx * h2 + dy * dy * w2 <= limit) {
        half[j] = i;
        break;
      }
    }
  }
  auto inside = [&](int i, int j) {
    if (j < 0 || j >= h || i < 0 || i >= w || half[j] < 0) return false;
    return i >= half[j] && i <= w - 1 - half[j];
  };
  for (int j = 0; j < h; ++j) {
    if (half[j] < 0) continue;
    for (int i = half[j]; i <= w - 1 - half[j]; ++i) {
      const bool edge = !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
      SetPixel(left + i, top + j, edge ? pen_.colour : brush_.colour);
    }
  }
}

}  // namespace pelluma
