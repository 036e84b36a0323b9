// The dab a brush-size byte stands for: its clamped diameter, the disc-table row it reads and
// whether it is centred on a pixel (odd) or between four pixels (even).
#pragma once
#include <algorithm>
#include <cstdint>

namespace pelluma {

inline constexpr int LargestBrushSize = 253;  // the largest dab the disc table holds

struct DabShape {
  std::int16_t Size = 0;  // BrushSize limited to 253
  std::int16_t Half = 0;  // (Size - 1) div 2: the disc-table row
  bool Odd = false;
};

// The parity comes from the unclamped byte: 254 stamps an even dab on row 126 although its
// clamped Size selects the odd engine, and 0 counts as even since -1 mod 2 is -1.
constexpr DabShape ShapeOf(std::uint8_t brushSize) {
  const int size = std::min<int>(brushSize, LargestBrushSize);
  return {std::int16_t(size), std::int16_t((size - 1) / 2), (brushSize - 1) % 2 == 0};
}

}  // namespace pelluma
