#include "timelapse/ReplayCanvas.h"

#include "painting/TiledReplay.h"

namespace pelluma {

PixelArray ReplayWholePicture(const PictureDocument& picture, CanvasShape shape) {
  PixelArray pixels(shape.width, shape.height);  // white, the window colour
  const DiscTable discs;
  ReplayInTiles(pixels, discs, shape.stripTop, picture);
  return pixels;
}

ReplayCanvas::ReplayCanvas(CanvasShape shape)
    : pixels_(shape.width, shape.height),
      surface_(pixels_),
      stripTop_(shape.stripTop),
      replay_({surface_, discs_, stripTop_}) {}

}  // namespace pelluma
