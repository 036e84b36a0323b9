// The main window's client area as a replay paints it: what `render`, `thumbnail` and
// `timelapse` replay a picture on, as the window's first repaint after opening it would.
#pragma once
#include <cstdint>

#include "palette/StripLayout.h"
#include "timelapse/ReplayCanvas.h"

namespace pelluma {

inline constexpr CanvasShape WindowCanvas{ClientWidth, ClientHeight, std::int16_t(WindowStripTop)};

}  // namespace pelluma
