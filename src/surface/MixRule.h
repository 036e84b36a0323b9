// The one rule by which watery paint mixes into a colour, for the painters, the engines and
// the palette strip alike, and the same rule tabled for one paint, as the pixel loops use it.
#pragma once
#include <array>
#include <cstdint>

#include "surface/Colour.h"
#include "surface/PixelArray.h"

namespace pelluma {

inline constexpr unsigned PaintWeight = 8;  // the paint's weight against the canvas's Dilution

// mixed = (Dilution x canvas + 8 x paint) div (Dilution + 8), for one of red, green and blue.
constexpr std::uint8_t MixChannel(unsigned dilution, unsigned canvas, unsigned paint) {
  return std::uint8_t((dilution * canvas + PaintWeight * paint) / (dilution + PaintWeight));
}

// The four bytes a mix depends on.
struct MixPaint {
  std::uint8_t Dilution = 0;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const MixPaint&, const MixPaint&) = default;
};

// The mix of a whole colour, as a palette-relative colour. The invalid colour read outside the
// client area counts as white.
constexpr Colour MixColours(Colour canvas, const MixPaint& p) {
  return PaletteRgb(MixChannel(p.Dilution, RedOf(canvas), p.Red), MixChannel(p.Dilution, GreenOf(canvas), p.Green),
                    MixChannel(p.Dilution, BlueOf(canvas), p.Blue));
}

// The rule for one paint as three tables of 256 words, each holding its channel already in
// place, so that a pixel costs three loads: cheaper than the division in the runs and dabs, and
// equal to MixChannel by construction.
class MixTable {
 public:
  explicit MixTable(const MixPaint& p) : paint_(p) {
    for (unsigned c = 0; c < 256; ++c) {
      red_[c] = PixelArray::Opaque | MixChannel(p.Dilution, c, p.Red);
      green_[c] = PixelArray::Word(MixChannel(p.Dilution, c, p.Green)) << 8;
      blue_[c] = PixelArray::Word(MixChannel(p.Dilution, c, p.Blue)) << 16;
    }
  }

  const MixPaint& Paint() const { return paint_; }
  PixelArray::Word Mix(PixelArray::Word w) const {
    return red_[w & 0xFFu] | green_[(w >> 8) & 0xFFu] | blue_[(w >> 16) & 0xFFu];
  }

 private:
  MixPaint paint_;
  std::array<PixelArray::Word, 256> red_, green_, blue_;
};

}  // namespace pelluma
