#include "engines/EngineRuns.h"

namespace pelluma {

void MixPixelDirect(DrawingSurface& surface, int x, int y, std::uint8_t W, std::uint8_t R, std::uint8_t G,
                    std::uint8_t B) {
  const Colour K = surface.GetPixel(x, y);
  const auto mix = [W](unsigned canvas, unsigned paint) {
    return std::uint8_t((W * canvas + PaintWeight * paint) / (W + PaintWeight));
  };
  surface.SetPixel(x, y, PaletteRgb(mix(RedOf(K), R), mix(GreenOf(K), G), mix(BlueOf(K), B)));
}

}  // namespace pelluma
