// The one rule by which watery paint mixes into a colour, for the painters, the engines and
// the palette strip alike, and the same rule tabled for one paint, as the pixel loops use it.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "surface/Colour.h"
#include "surface/PixelArray.h"
#include "surface/VectorLevel.h"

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

// The rule for one paint, in the two forms the pixel loops use: three tables of 256 words, each
// holding its channel already in place, so that a pixel costs three loads (cheaper than the
// division, and equal to MixChannel); and, for runs along a row, the same
// quotient in floating point four, eight or sixteen pixels at a time.
class MixTable {
 public:
  explicit MixTable(const MixPaint& p) : paint_(p) {
    // Every record of a picture builds its paint's table in every band: the quotients are
    // stepped along the canvas values (the numerator grows by the dilution, less than the
    // divisor, so the quotient by at most 1) instead of divided 768 times.
    const unsigned divisor = p.Dilution + PaintWeight;
    const auto fill = [&](std::array<PixelArray::Word, 256>& table, unsigned paint, int shift, PixelArray::Word set) {
      const unsigned start = PaintWeight * paint;
      unsigned quotient = start / divisor, remainder = start % divisor;
      for (unsigned c = 0; c < 256; ++c) {
        table[c] = set | PixelArray::Word(quotient) << shift;
        remainder += p.Dilution;
        const unsigned carry = remainder >= divisor;
        quotient += carry, remainder -= carry * divisor;
      }
    };
    fill(red_, p.Red, 0, PixelArray::Opaque);
    fill(green_, p.Green, 8, 0);
    fill(blue_, p.Blue, 16, 0);
    // mixed = canvas x D / (D + 8) + 8 x paint / (D + 8), truncated. A quotient that is not
    // whole lies at least 1 / 263 below the next whole number; the float rounding of the two
    // products and the sums stays under 1e-4 for values up to 255, and the bias lifts a whole
    // quotient over its own number without reaching the next.
    // MixTable.RunsMixEveryCanvasValueOfEveryPaintAsThePixelRuleDoes (tests/engines) checks every
    // dilution, canvas and paint.
    const float d = float(p.Dilution) + float(PaintWeight);
    constexpr float Bias = 0.0019f;
    canvasFactor_ = float(p.Dilution) / d;
    paintTerm_[0] = float(PaintWeight * p.Red) / d + Bias;
    paintTerm_[1] = float(PaintWeight * p.Green) / d + Bias;
    paintTerm_[2] = float(PaintWeight * p.Blue) / d + Bias;
  }

  const MixPaint& Paint() const { return paint_; }
  PixelArray::Word Mix(PixelArray::Word w) const {
    return red_[w & 0xFFu] | green_[(w >> 8) & 0xFFu] | blue_[(w >> 16) & 0xFFu];
  }
  // Mixes first .. last - 1 in place, eight pixels at a time where the machine can.
  void MixRun(PixelArray::Word* first, PixelArray::Word* last) const {
    // The sixteen-pixel form only pays on long runs (a record's joined rows); a step's short
    // pieces mix faster eight at a time.
    if (last - first >= LongMixRun && ActiveVectorLevel() == VectorLevel::Avx512) return MixRunAvx512(first, last);
    if (last - first >= 4 && VectorsReach(VectorLevel::Avx2)) return MixRunAvx2(first, last);
    MixRunSse2(first, last);
  }
  static constexpr std::ptrdiff_t LongMixRun = 64;
  // The forms of MixRun, for the tests; MixRunAvx2 and MixRunAvx512 only where the machine has
  // those instructions.
  void MixRunAvx2(PixelArray::Word* first, PixelArray::Word* last) const;
  void MixRunAvx512(PixelArray::Word* first, PixelArray::Word* last) const;
  void MixRunSse2(PixelArray::Word* first, PixelArray::Word* last) const {
    using Ints = std::int32_t __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(16)));
    const Floats factor = {canvasFactor_, canvasFactor_, canvasFactor_, canvasFactor_};
    const Floats red = Floats{} + paintTerm_[0], green = Floats{} + paintTerm_[1], blue = Floats{} + paintTerm_[2];
    const auto channel = [&](Ints c, Floats term) {
      return __builtin_convertvector(__builtin_convertvector(c, Floats) * factor + term, Ints);
    };
    for (; last - first >= 4; first += 4) {
      Ints w;
      std::memcpy(&w, first, sizeof w);
      const Ints mixed = channel(w & 0xFF, red) | channel((w >> 8) & 0xFF, green) << 8 |
                         channel((w >> 16) & 0xFF, blue) << 16 | std::int32_t(PixelArray::Opaque);
      std::memcpy(first, &mixed, sizeof mixed);
    }
    for (; first != last; ++first) *first = Mix(*first);
  }

 private:
  MixPaint paint_;
  std::array<PixelArray::Word, 256> red_, green_, blue_;
  float canvasFactor_;
  std::array<float, 3> paintTerm_;
};

}  // namespace pelluma
