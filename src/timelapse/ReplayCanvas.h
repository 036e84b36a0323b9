// A picture replayed on a fresh white client area, as the first repaint of a window that has just
// opened it paints it: the whole picture at once on every core, or stroke by stroke on one.
#pragma once
#include <cstdint>

#include "document/PictureDocument.h"
#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

// The client area a replay paints: its size, and its first row below the canvas (StripTop); the
// palette strip is drawn over the rows from there down, though a stroke's rows may reach them.
struct CanvasShape {
  int width = 0;
  int height = 0;
  std::int16_t stripTop = 0;
};

// The client area after the whole picture's replay, in tiles on every core (TiledReplay.h):
// pixel for pixel what a ReplayCanvas replaying every record paints, or with canvasRowsOnly
// the same above StripTop and white below it (an image of the picture needs no more).
PixelArray ReplayWholePicture(const PictureDocument& picture, CanvasShape shape, bool canvasRowsOnly = false);

// The stroke-by-stroke replay's canvas: a PictureReplay over a fresh client area, to be fed
// record by record or piece by piece (see StrokeCursor.h).
class ReplayCanvas {
 public:
  explicit ReplayCanvas(CanvasShape shape);
  ReplayCanvas(const ReplayCanvas&) = delete;
  ReplayCanvas& operator=(const ReplayCanvas&) = delete;

  const PixelArray& Pixels() const { return pixels_; }
  PictureReplay& Replay() { return replay_; }
  std::int16_t StripTop() const { return stripTop_; }  // the canvas rows are 0 .. StripTop - 1

 private:
  PixelArray pixels_;
  DrawingSurface surface_;
  DiscTable discs_;
  std::int16_t stripTop_;
  PictureReplay replay_;
};

}  // namespace pelluma
