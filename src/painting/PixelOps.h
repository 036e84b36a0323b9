// The two things the painters do to a pixel, as small function objects handed to the pixel
// loops as template parameters: set it to the paint, or mix the paint into it through a memo.
// Each does one pixel, or a run of pixels of one row. Every write also marks the pixel array's
// changed rectangle for the host.
#pragma once
#include <algorithm>
#include <cstdint>

#include "painting/MixMemo.h"
#include "surface/PixelArray.h"

namespace pelluma {

class OpaqueSet {
 public:
  OpaqueSet(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : word_(PixelArray::ToWord(PaletteRgb(red, green, blue))) {}
  void operator()(PixelArray::Word& w) const { w = word_; }
  void Run(PixelArray::Word* first, PixelArray::Word* last) const { std::fill(first, last, word_); }

 private:
  PixelArray::Word word_;
};

template <class Key>
class MemoMix {
 public:
  MemoMix(MixMemoRing<Key>& memo, const Key& key, const MixPaint& paint)
      : memo_(&memo), key_(key), weight_(paint.Dilution),
        paint8_{8u * paint.Red, 8u * paint.Green, 8u * paint.Blue},
        reciprocal_(((std::uint64_t(1) << 32) + paint.Dilution + 8 - 1) / (paint.Dilution + 8)) {}

  void operator()(PixelArray::Word& w) const { w = Mixed(PixelArray::FromWord(w)); }

  // A run of one canvas colour is the common case: the memo would answer each of its pixels
  // from the same entry without changing, so the run asks it once.
  void Run(PixelArray::Word* first, PixelArray::Word* last) const {
    Colour canvas = UnusedMemoKey;
    PixelArray::Word result = 0;
    for (PixelArray::Word* p = first; p != last; ++p) {
      const Colour c = PixelArray::FromWord(*p);
      if (c != canvas) {
        canvas = c;
        result = Mixed(c);
      }
      *p = result;
    }
  }

 private:
  PixelArray::Word Mixed(Colour canvas) const {
    if (const Colour* hit = memo_->Find(canvas, key_)) return PixelArray::ToWord(*hit);
    const Colour mixed = PaletteRgb(Channel(RedOf(canvas), paint8_[0]), Channel(GreenOf(canvas), paint8_[1]),
                                    Channel(BlueOf(canvas), paint8_[2]));
    memo_->Store(canvas, key_, mixed);
    return PixelArray::ToWord(mixed);
  }

  // (W x canvas + 8 x paint) div (W + 8) as a multiply by ceil(2^32 / (W + 8)): the numerator
  // is below 2^17, so the reciprocal's excess adds less than 2^-15 to a quotient whose fraction
  // is at most 1 - 1/263, and the truncated result is exact.
  std::uint8_t Channel(unsigned canvas, unsigned paint8) const {
    return std::uint8_t(((weight_ * canvas + paint8) * reciprocal_) >> 32);
  }

  MixMemoRing<Key>* memo_;
  Key key_;
  unsigned weight_;
  unsigned paint8_[3];
  std::uint64_t reciprocal_;
};

// Pixels outside the client area are left alone. (The platform read them as white and mixed
// them into the memo; with a memo keyed by everything the mix depends on, skipping them
// changes no pixel.)
template <class Op>
void ApplyPixel(PixelArray& pixels, int x, int y, const Op& op) {
  if (!pixels.Writable(x, y)) return;
  op(pixels.Row(y)[x]);
  pixels.MarkDirty(x, y, x, y);
}

// x0 .. x1 of row y, left to right, clipped to the client area.
template <class Op>
void ApplyRow(PixelArray& pixels, int x0, int x1, int y, const Op& op) {
  if (!pixels.ClipRowSpan(y, x0, x1)) return;
  op.Run(pixels.Row(y) + x0, pixels.Row(y) + x1 + 1);
  pixels.MarkDirty(x0, y, x1, y);
}

}  // namespace pelluma
