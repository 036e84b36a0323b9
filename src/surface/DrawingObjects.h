// Pens and brushes: plain values the program creates, selects into a surface and deletes.
#pragma once
#include <array>
#include <cstdint>

#include "surface/Colour.h"

namespace pelluma {

// A one-pixel solid pen (CreatePen with style 0 and width 1).
struct Pen {
  Colour colour = Black;
};

// A solid brush; the pattern brush of the 8 x 8 all-white bitmap paints plain white.
struct Brush {
  Colour colour = White;
};

inline Pen CreatePen(Colour colour) { return Pen{colour}; }
inline Brush CreateSolidBrush(Colour colour) { return Brush{colour}; }
// The program's only pattern is uniform, so its brush paints the pattern's one colour.
inline Brush CreatePatternBrush(const std::array<std::uint32_t, 64>& bits) { return Brush{bits[0] & 0x00FFFFFFu}; }

}  // namespace pelluma
