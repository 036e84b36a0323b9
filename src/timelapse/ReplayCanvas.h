// A fresh white client area with the window's replay over it: what the first repaint of a window
// that has just opened a picture paints on.
#pragma once
#include <cstdint>

#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

class ReplayCanvas {
 public:
  ReplayCanvas(int width, int height, std::int16_t stripTop);
  ReplayCanvas(const ReplayCanvas&) = delete;
  ReplayCanvas& operator=(const ReplayCanvas&) = delete;

  const PixelArray& Pixels() const { return pixels_; }
  PictureReplay& Replay() { return replay_; }
  // The canvas rows are 0 .. StripTop - 1; the strip below is never painted by a replay.
  std::int16_t StripTop() const { return stripTop_; }

 private:
  PixelArray pixels_;
  DrawingSurface surface_;
  DiscTable discs_;
  std::int16_t stripTop_;
  PictureReplay replay_;
};

}  // namespace pelluma
