// The sixteen-pixel form of MixTable::MixRun, built for AVX-512 alone. The lanes do the very
// operations of the four-pixel form: this file is built with -ffp-contract=off, as AVX-512
// brings fused multiply-adds, which round once where the other forms round twice. The last
// one to fifteen pixels take one masked pass, whose lanes past the span neither read nor write
// memory: a big brush's spans are short, often one vector or less.
#include <cstring>

#include "surface/MixRule.h"
#include "surface/VectorLevel.h"

#if PELLUMA_HAVE_AVX2_BUILD
#include <immintrin.h>
#endif

namespace pelluma {

#if PELLUMA_HAVE_AVX2_BUILD
namespace {

using Ints = std::int32_t __attribute__((vector_size(64)));
using Floats = float __attribute__((vector_size(64)));

}  // namespace

PELLUMA_AVX512 void MixTable::MixRunAvx512(PixelArray::Word* first, PixelArray::Word* last) const {
  const Floats factor = Floats{} + canvasFactor_;
  const Floats red = Floats{} + paintTerm_[0], green = Floats{} + paintTerm_[1], blue = Floats{} + paintTerm_[2];
  const auto channel = [&](Ints c, Floats term) PELLUMA_AVX512 {
    return __builtin_convertvector(__builtin_convertvector(c, Floats) * factor + term, Ints);
  };
  const auto mix = [&](Ints w) PELLUMA_AVX512 {
    return channel(w & 0xFF, red) | channel((w >> 8) & 0xFF, green) << 8 | channel((w >> 16) & 0xFF, blue) << 16 |
           std::int32_t(PixelArray::Opaque);
  };
  for (; last - first >= 16; first += 16) {
    Ints w;
    std::memcpy(&w, first, sizeof w);
    const Ints mixed = mix(w);
    std::memcpy(first, &mixed, sizeof mixed);
  }
  if (first == last) return;
  const __mmask16 mask = __mmask16((1u << unsigned(last - first)) - 1u);
  __m512i words = _mm512_maskz_loadu_epi32(mask, first);
  Ints w;
  std::memcpy(&w, &words, sizeof w);
  const Ints mixed = mix(w);
  std::memcpy(&words, &mixed, sizeof words);
  _mm512_mask_storeu_epi32(first, mask, words);
}

#else

void MixTable::MixRunAvx512(PixelArray::Word* first, PixelArray::Word* last) const { MixRunSse2(first, last); }

#endif

}  // namespace pelluma
