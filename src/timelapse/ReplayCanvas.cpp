/*
 * Paints a picture on a fresh pixel array, either whole in tiles or through a PictureReplay that
 * the caller feeds.
 */
#include "timelapse/ReplayCanvas.h"

#include "painting/TiledReplay.h"

namespace pelluma {

PixelArray ReplayWholePicture(const PictureDocument& picture, CanvasShape shape, bool canvasRowsOnly) {
  PixelArray pixels(shape.width, shape.height);  // white, the window colour
  const DiscTable discs;
  ReplayControl control;
  control.canvasRowsOnly = canvasRowsOnly;
  ReplayInTiles(pixels, discs, shape.stripTop, picture, false, {}, control);
  return pixels;
}

// surface_ and replay_ are built from members declared before them, so the declaration order in
// the class matters.
ReplayCanvas::ReplayCanvas(CanvasShape shape)
    : pixels_(shape.width, shape.height),
      surface_(pixels_),
      stripTop_(shape.stripTop),
      replay_({surface_, discs_, stripTop_}) {}

}  // namespace pelluma
