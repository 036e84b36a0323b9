#include "painting/DiscTable.h"

#include <cmath>

namespace pelluma {

const DiscTable::SmallRows DiscTable::SmallDiscRowsConstant = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0, 0},
    {1, 2, 2, 0, 0, 0, 0, 0, 0},
    {1, 2, 3, 3, 0, 0, 0, 0, 0},
    {1, 3, 3, 4, 4, 0, 0, 0, 0},
    {2, 4, 4, 5, 5, 5, 0, 0, 0},
    {1, 3, 4, 5, 5, 6, 6, 0, 0},
    {1, 3, 4, 5, 6, 6, 7, 7, 0},
    {1, 3, 5, 6, 6, 7, 7, 8, 8},
}};

DiscTable::DiscTable() {
  small_ = SmallDiscRowsConstant;
  for (int r = 0; r <= 8; ++r)
    for (int k = 0; k <= 8; ++k) rows_[r][k] = small_[r][k];
  // No value is ever near a half-integer, so plain double rounding gives the exact table.
  for (int r = LargestDiscRadius; r >= 9; --r) {
    for (int k = 0; k <= r; ++k) {
      const double d = k + 0.5 - r;
      rows_[r][k] = std::int16_t(std::nearbyint(std::sqrt(double(r) * r - d * d)));
    }
  }
}

}  // namespace pelluma
