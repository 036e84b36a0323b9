// Colours as the drawing surface takes them: red in the low byte, then green, then blue.
// Brushes and pixels carry 0x02 in the top byte (palette-relative), pens 0; the surface has no
// palette, so both read alike.
#pragma once
#include <cstdint>

namespace pelluma {

using Colour = std::uint32_t;

inline constexpr Colour InvalidColour = 0xFFFFFFFFu;  // what GetPixel gives outside the client area
inline constexpr Colour PaletteRelative = 0x02000000u;

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}
constexpr Colour PaletteRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Rgb(red, green, blue) | PaletteRelative;
}
constexpr std::uint8_t RedOf(Colour c) { return std::uint8_t(c); }
constexpr std::uint8_t GreenOf(Colour c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t BlueOf(Colour c) { return std::uint8_t(c >> 16); }

inline constexpr Colour Black = Rgb(0, 0, 0);
inline constexpr Colour White = Rgb(255, 255, 255);

}  // namespace pelluma
