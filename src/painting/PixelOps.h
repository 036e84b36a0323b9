// The two things the painters do to a pixel, as small function objects handed to the pixel
// loops as template parameters: set it to the paint, or mix the paint into it.
// Each does one pixel, or a run of pixels of one row. Every write also marks the pixel array's
// changed rectangle for the host.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engines/EngineRuns.h"
#include "surface/MixRule.h"
#include "surface/PixelArray.h"

namespace pelluma {

class OpaqueSet {
 public:
  OpaqueSet(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : word_(PixelArray::ToWord(PaletteRgb(red, green, blue))) {}
  void operator()(PixelArray::Word& w) const { w = word_; }
  void Run(PixelArray::Word* first, PixelArray::Word* last) const { PixelArray::FillRun(first, last, word_); }

 private:
  PixelArray::Word word_;
};

// Watery paint: every pixel becomes the mix of the canvas colour and the paint, from the
// paint's table; live and in the replay alike, as the engines' mixing runs do.
class WateryMix {
 public:
  // A copy of the thread's table for the paint, which the engines' mixing runs of the same
  // record then find ready: one table built per record and band, not two.
  explicit WateryMix(const MixPaint& paint) : table_(MixTableFor(paint)) {}
  void operator()(PixelArray::Word& w) const { w = table_.Mix(w); }
  void Run(PixelArray::Word* first, PixelArray::Word* last) const { table_.MixRun(first, last); }

 private:
  MixTable table_;
};

// Pixels outside the writable rows and columns are left alone.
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
