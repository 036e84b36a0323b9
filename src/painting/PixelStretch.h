// The 1-pixel brush's stretch: the pixels strictly between Prev1 and the current point, one per
// column when the step is x-major, one per row when it is y-major.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "painting/PixelOps.h"
#include "painting/StrokeHistory.h"

namespace pelluma {

inline constexpr int LongestYMajorStretch = 4000;  // a y-major step this long or longer is left empty

// a x d.Dy div d.Dx and a x d.Dx div d.Dy: 32-bit products, truncated.
inline std::int16_t StepY(std::int16_t a, SegmentDelta d) { return std::int16_t(std::int32_t(a) * d.Dy / d.Dx); }
inline std::int16_t StepX(std::int16_t a, SegmentDelta d) { return std::int16_t(std::int32_t(a) * d.Dx / d.Dy); }

namespace detail {

// Calls f(a) for the offsets a = step x i, 0 < i < count, whose column from + a, wrapped to a
// 16-bit coordinate, lies in left .. right - 1. An x-major stretch has no length limit, and a
// picture file may hold points far apart, so only the columns that can take paint are visited.
template <class F>
void ForEachVisibleOffset(int from, int step, int count, int left, int right, F f) {
  constexpr int Wrap = 65536;
  const int bases[3] = {step > 0 ? -Wrap : Wrap, 0, step > 0 ? Wrap : -Wrap};
  for (const int k : bases) {
    int lo = step > 0 ? k + left - from : from - (k + right - 1);
    int hi = step > 0 ? k + right - 1 - from : from - (k + left);
    if (lo < 1) lo = 1;
    if (hi > count - 1) hi = count - 1;
    for (int i = lo; i <= hi; ++i) f(step * i);
  }
}

}  // namespace detail

// Writes delta, (X, Y) minus `from`; neither end of the step is painted here. Every pixel of the
// stretch is a different one, so the order of the visits changes nothing.
template <class Op>
void FillStretch(PixelArray& pixels, HistoryPoint from, std::int16_t X, std::int16_t Y, SegmentDelta& delta,
                 const Op& op) {
  delta = {std::int16_t(X - from.x), std::int16_t(Y - from.y)};
  const SegmentDelta d = delta;
  const int adx = std::abs(int{d.Dx}), ady = std::abs(int{d.Dy});
  // Where no row number can wrap, every pixel of the stretch lies between the rows of its ends:
  // a stretch that misses the rows that can be written (a tile's, in the tiled replay) is done.
  const int lowRow = from.y + std::min(0, int{d.Dy}), highRow = from.y + std::max(0, int{d.Dy});
  const bool noWrap = lowRow >= INT16_MIN && highRow <= INT16_MAX && adx <= INT16_MAX;
  if (noWrap && (highRow < pixels.WriteTop() || lowRow >= pixels.WriteBottom())) return;
  // So too for the columns.
  const int lowColumn = from.x + std::min(0, int{d.Dx}), highColumn = from.x + std::max(0, int{d.Dx});
  if (lowColumn >= INT16_MIN && highColumn <= INT16_MAX &&
      (highColumn < pixels.WriteLeft() || lowColumn >= pixels.WriteRight()))
    return;
  if (adx > ady) {  // x-major; a tie goes to the y-major case
    detail::ForEachVisibleOffset(from.x, d.Dx > 0 ? 1 : -1, adx, pixels.WriteLeft(), pixels.WriteRight(), [&](int a) {
      ApplyPixel(pixels, std::int16_t(from.x + a), std::int16_t(from.y + StepY(std::int16_t(a), d)), op);
    });
  } else if (ady < LongestYMajorStretch) {
    const int step = d.Dy > 0 ? 1 : -1;
    // One pixel a row: where no row wraps, only the rows that can be written are visited.
    int first = 1, last = ady - 1;
    if (noWrap && step > 0) {
      first = std::max(first, pixels.WriteTop() - from.y), last = std::min(last, pixels.WriteBottom() - 1 - from.y);
    } else if (noWrap) {
      first = std::max(first, from.y - (pixels.WriteBottom() - 1)), last = std::min(last, from.y - pixels.WriteTop());
    }
    for (int i = first; i <= last; ++i) {
      const std::int16_t a = std::int16_t(step * i);
      ApplyPixel(pixels, std::int16_t(from.x + StepX(a, d)), std::int16_t(from.y + a), op);
    }
  }
}

}  // namespace pelluma
