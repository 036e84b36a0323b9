#include "timelapse/ReplayCanvas.h"

namespace pelluma {

ReplayCanvas::ReplayCanvas(int width, int height, std::int16_t stripTop)
    : pixels_(width, height), surface_(pixels_), stripTop_(stripTop), replay_({surface_, discs_, stripTop_}) {}

}  // namespace pelluma
