#include "engines/EngineRuns.h"

#include <array>
#include <optional>

namespace pelluma {

void MixPixelDirect(DrawingSurface& surface, int x, int y, std::uint8_t W, std::uint8_t R, std::uint8_t G,
                    std::uint8_t B) {
  surface.SetPixel(x, y, MixColours(surface.GetPixel(x, y), {W, R, G, B}));
}

const MixTable& MixTableFor(const MixPaint& paint) {
  // A few tables, so that strokes that take turns with two or three paints also find theirs.
  static constexpr int Kept = 4;
  thread_local std::array<std::optional<MixTable>, Kept> tables;
  thread_local int newest = 0;
  for (int i = 0; i < Kept; ++i) {
    const int k = (newest + i) % Kept;
    if (tables[std::size_t(k)] && tables[std::size_t(k)]->Paint() == paint) return *tables[std::size_t(k)];
  }
  newest = (newest + Kept - 1) % Kept;
  return tables[std::size_t(newest)].emplace(paint);
}

}  // namespace pelluma
