// The eight-pixel form of MixTable::MixRun, built for AVX2 alone; the lanes do the very
// operations of the four-pixel form (no fused multiply-add), so the two give the same words.
// The last one to seven pixels take one masked pass: a big brush's spans are short (a 16-pixel
// step's new part of a dab is some 16 pixels wide on every row), and a tail done four and one
// at a time cost as much as the rest of the span.
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PELLUMA_MASKED_TAIL 1
#endif

#include "surface/MixRule.h"
#include "surface/VectorLevel.h"

namespace pelluma {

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
  const auto mix = [&](Ints w) PELLUMA_AVX2 {
    return Channel(w & 0xFF, factor, red) | Channel((w >> 8) & 0xFF, factor, green) << 8 |
           Channel((w >> 16) & 0xFF, factor, blue) << 16 | std::int32_t(PixelArray::Opaque);
  };
  for (; last - first >= 8; first += 8) {
    Ints w;
    std::memcpy(&w, first, sizeof w);
    const Ints mixed = mix(w);
    std::memcpy(first, &mixed, sizeof mixed);
  }
#if PELLUMA_MASKED_TAIL
  if (first == last) return;
  // The lanes past the span neither read nor write memory.
  const Ints lanes = {0, 1, 2, 3, 4, 5, 6, 7};
  const Ints left = lanes < std::int32_t(last - first);
  __m256i mask, words;
  std::memcpy(&mask, &left, sizeof mask);
  words = _mm256_maskload_epi32(reinterpret_cast<const int*>(first), mask);
  Ints w;
  std::memcpy(&w, &words, sizeof w);
  const Ints mixed = mix(w);
  std::memcpy(&words, &mixed, sizeof words);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(first), mask, words);
#else
  MixRunSse2(first, last);
#endif
}

}  // namespace pelluma
