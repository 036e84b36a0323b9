// The long-run form of PixelArray::FillRun, built for AVX2 alone: 32-byte stores, four a turn,
// the last four ending at `last` (they may overlap the ones before). The merged opaque runs
// of a big brush fill whole rows of a stroke at once, where the store width is what counts.
#include <cstring>

#include "surface/PixelArray.h"
#include "surface/VectorLevel.h"

namespace pelluma {

PELLUMA_AVX2 void PixelArray::FillLongRunAvx2(Word* first, Word* last, Word w) {
  using Eight = Word __attribute__((vector_size(32)));
  const Eight eight = Eight{} + w;
  for (; last - first > 32; first += 32) {
    std::memcpy(first, &eight, sizeof eight);
    std::memcpy(first + 8, &eight, sizeof eight);
    std::memcpy(first + 16, &eight, sizeof eight);
    std::memcpy(first + 24, &eight, sizeof eight);
  }
  for (; last - first > 8; first += 8) std::memcpy(first, &eight, sizeof eight);
  std::memcpy(last - 8, &eight, sizeof eight);
}

}  // namespace pelluma
