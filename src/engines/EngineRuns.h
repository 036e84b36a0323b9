// The two paint families' runs, the only way the segment engines touch pixels: a column run that
// stops at StripTop and a row run that leaves rows to the engine. Opaque runs set the paint
// colour; mixing runs mix each pixel with the paint, reading it afresh on every visit.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engines/SegmentPasses.h"
#include "surface/Colour.h"
#include "surface/DrawingSurface.h"
#include "surface/PixelArray.h"

namespace pelluma {

inline constexpr unsigned PaintWeight = 8;

// mixed = (W x canvas + 8 x paint) div (W + 8), per channel, reading the pixel from the surface;
// outside the client area the read gives white and the write has no effect.
void MixPixelDirect(DrawingSurface& surface, int x, int y, std::uint8_t W, std::uint8_t R, std::uint8_t G,
                    std::uint8_t B);

// The mix rule for one paint, on the pixel array's words. The division by W + 8 is a multiply by
// ceil(2^32 / (W + 8)) and a shift: a numerator n is at most 255 x (W + 8) < 2^17, so the
// reciprocal's excess adds less than 2^-15 to n / (W + 8), whose fraction is at most
// 1 - 1 / 263; the truncated quotient is therefore exact.
class PaintMix {
 public:
  PaintMix(std::uint8_t dilution, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : weight_(dilution),
        red8_(PaintWeight * red),
        green8_(PaintWeight * green),
        blue8_(PaintWeight * blue),
        reciprocal_(((std::uint64_t(1) << 32) + dilution + PaintWeight - 1) / (dilution + PaintWeight)) {}

  unsigned Divide(unsigned numerator) const { return unsigned((numerator * reciprocal_) >> 32); }
  unsigned Channel(unsigned canvas, unsigned paint8) const { return Divide(weight_ * canvas + paint8); }

  PixelArray::Word Mix(PixelArray::Word w) const {
    const unsigned red = Channel(w & 0xFFu, red8_);
    const unsigned green = Channel((w >> 8) & 0xFFu, green8_);
    const unsigned blue = Channel((w >> 16) & 0xFFu, blue8_);
    return PixelArray::Opaque | red | (green << 8) | (blue << 16);
  }

 private:
  unsigned weight_, red8_, green8_, blue8_;
  std::uint64_t reciprocal_;
};

// The clipping both families share: a run on the pixel array touches only its client pixels, and
// a column run nothing at or below StripTop. Each run marks the rectangle it wrote as dirty.
class PixelRuns {
 protected:
  PixelRuns(DrawingSurface& surface, int stripTop) : pixels_(surface.Pixels()), stripTop_(stripTop) {}

 public:
  VisibleLines Visible() const {
    return {0, pixels_.Width() - 1, pixels_.WriteTop(), std::min(pixels_.WriteBottom(), stripTop_) - 1};
  }

 protected:
  template <class Op>
  void ColumnRun(int x, int yFrom, int yTo, Op op) {
    int first = yFrom, last = std::min(yTo, stripTop_ - 1);
    if (!pixels_.ClipColumnSpan(x, first, last)) return;
    const std::size_t stride = std::size_t(pixels_.Stride());
    PixelArray::Word* p = pixels_.Row(first) + x;
    for (int n = last - first + 1; n > 0; --n, p += stride) op(*p);
    pixels_.MarkDirty(x, first, x, last);
  }

  template <class Op>
  void RowRun(int xFrom, int xTo, int y, Op op) {
    int first = xFrom, last = xTo;
    if (!pixels_.ClipRowSpan(y, first, last)) return;
    PixelArray::Word* row = pixels_.Row(y);
    for (int x = first; x <= last; ++x) op(row[x]);
    pixels_.MarkDirty(first, y, last, y);
  }

 private:
  PixelArray& pixels_;
  int stripTop_;
};

// OpaqueColumn and OpaqueRow: every visited pixel becomes the paint colour.
class OpaqueRuns : PixelRuns {
 public:
  using PixelRuns::Visible;
  OpaqueRuns(DrawingSurface& surface, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int stripTop)
      : PixelRuns(surface, stripTop), word_(PixelArray::ToWord(PaletteRgb(red, green, blue))) {}

  void Column(int x, int yFrom, int yTo) {
    ColumnRun(x, yFrom, yTo, [w = word_](PixelArray::Word& p) { p = w; });
  }
  void Row(int xFrom, int xTo, int y) {
    RowRun(xFrom, xTo, y, [w = word_](PixelArray::Word& p) { p = w; });
  }

 private:
  PixelArray::Word word_;
};

// MixColumn and MixRow: every visited pixel is mixed with the paint, as MixPixelDirect does.
class MixingRuns : PixelRuns {
 public:
  using PixelRuns::Visible;
  MixingRuns(DrawingSurface& surface, std::uint8_t dilution, std::uint8_t red, std::uint8_t green,
             std::uint8_t blue, int stripTop)
      : PixelRuns(surface, stripTop), mix_(dilution, red, green, blue) {}

  void Column(int x, int yFrom, int yTo) {
    ColumnRun(x, yFrom, yTo, [this](PixelArray::Word& p) { p = mix_.Mix(p); });
  }
  void Row(int xFrom, int xTo, int y) {
    RowRun(xFrom, xTo, y, [this](PixelArray::Word& p) { p = mix_.Mix(p); });
  }

 private:
  PaintMix mix_;
};

}  // namespace pelluma
