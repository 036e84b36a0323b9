// The two paint families' runs, the only way the segment engines touch pixels: a column run that
// stops at StripTop and a row run that leaves rows to the engine. Opaque runs set the paint
// colour; mixing runs mix each pixel with the paint, reading it afresh on every visit.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engines/SegmentPasses.h"
#include "surface/Colour.h"
#include "surface/DrawingSurface.h"
#include "surface/MixRule.h"
#include "surface/PixelArray.h"

namespace pelluma {

// mixed = (W x canvas + 8 x paint) div (W + 8) per channel, reading the pixel from the surface;
// outside the client area the read gives white and the write has no effect. The plain version
// of the mixing runs, one surface call per pixel.
void MixPixelDirect(DrawingSurface& surface, int x, int y, std::uint8_t W, std::uint8_t R, std::uint8_t G,
                    std::uint8_t B);

// The table of the paint a thread mixed with last: one record of a picture, or one live stroke,
// holds one paint, so after its first step every engine call finds its table ready.
const MixTable& MixTableFor(const MixPaint& paint);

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
  OpaqueRuns(DrawingSurface& surface, Colour paint, int stripTop)
      : PixelRuns(surface, stripTop), word_(PixelArray::ToWord(paint)) {}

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
  MixingRuns(DrawingSurface& surface, const MixPaint& paint, int stripTop)
      : PixelRuns(surface, stripTop), mix_(MixTableFor(paint)) {}

  void Column(int x, int yFrom, int yTo) {
    ColumnRun(x, yFrom, yTo, [this](PixelArray::Word& p) { p = mix_.Mix(p); });
  }
  void Row(int xFrom, int xTo, int y) {
    RowRun(xFrom, xTo, y, [this](PixelArray::Word& p) { p = mix_.Mix(p); });
  }

 private:
  const MixTable& mix_;
};

}  // namespace pelluma
