// The device context everything paints with: exact pixels on the client's pixel array, a
// selected pen and brush, a current position. No anti-aliasing anywhere.
#pragma once
#include <cstdint>

#include "surface/DrawingObjects.h"
#include "surface/PixelArray.h"

namespace pelluma {

class DrawingSurface {
 public:
  // A fresh surface draws with a black one-pixel pen and a white brush.
  explicit DrawingSurface(PixelArray& pixels) : pixels_(&pixels) {}

  PixelArray& Pixels() { return *pixels_; }

  void SetPixel(int x, int y, Colour c) { pixels_->Set(x, y, c); }
  Colour GetPixel(int x, int y) const { return pixels_->Get(x, y); }

  void SelectObject(const Pen& pen) { pen_ = pen; }
  void SelectObject(const Brush& brush) { brush_ = brush; }

  void MoveTo(int x, int y) {
    posX_ = x;
    posY_ = y;
  }
  // Line with the pen from the current position up to, not including, (x, y).
  void LineTo(int x, int y);
  // Outline with the pen, inside with the brush; covers left .. right-1, top .. bottom-1.
  void Rectangle(int left, int top, int right, int bottom);
  // The ellipse inscribed in the same box as Rectangle, outline with the pen, inside with the brush.
  void Ellipse(int left, int top, int right, int bottom);

  // Fills x0 .. x1 of row y, clipped to the client area (x0 > x1 paints nothing).
  void FillRow(int x0, int x1, int y, Colour c);

 private:
  PixelArray* pixels_;
  Pen pen_{};
  Brush brush_{};
  int posX_ = 0;
  int posY_ = 0;
};

}  // namespace pelluma
