// The eight-pixel form of MixTable::MixRun, built for AVX2 alone; the lanes do the very
// operations of the four-pixel form (no fused multiply-add), so the two give the same words.
#include <cstring>

#include "surface/MixRule.h"

namespace pelluma {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELLUMA_AVX2 __attribute__((target("avx2")))
#else
#define PELLUMA_AVX2
#endif

namespace {

using Ints = std::int32_t __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(32)));

[[gnu::always_inline]] PELLUMA_AVX2 inline Ints Channel(Ints c, Floats factor, Floats term) {
  return __builtin_convertvector(__builtin_convertvector(c, Floats) * factor + term, Ints);
}

}  // namespace

PELLUMA_AVX2 void MixTable::MixRunAvx2(PixelArray::Word* first, PixelArray::Word* last) const {
  const Floats factor = Floats{} + canvasFactor_;
  const Floats red = Floats{} + paintTerm_[0], green = Floats{} + paintTerm_[1], blue = Floats{} + paintTerm_[2];
  const auto channel = [&](Ints c, Floats term) PELLUMA_AVX2 { return Channel(c, factor, term); };
  for (; last - first >= 8; first += 8) {
    Ints w;
    std::memcpy(&w, first, sizeof w);
    const Ints mixed = channel(w & 0xFF, red) | channel((w >> 8) & 0xFF, green) << 8 |
                       channel((w >> 16) & 0xFF, blue) << 16 | std::int32_t(PixelArray::Opaque);
    std::memcpy(first, &mixed, sizeof mixed);
  }
  MixRunSse2(first, last);
}

}  // namespace pelluma
