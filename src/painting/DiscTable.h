// Half-widths of every round dab: row r describes the disc of radius r (an odd dab 2r + 1
// pixels high); entry k (0 <= k <= r) is the half-width of the dab row r - k rows above or
// below the centre. Built once with the window, read-only afterwards.
#pragma once
#include <array>
#include <cstdint>

#include "engines/DiscRow.h"

namespace pelluma {

inline constexpr int DiscTableSize = 128;
inline constexpr int LargestDiscRadius = 126;  // (253 - 1) div 2

class DiscTable {
 public:
  // The small radii 0 to 8 are hand-set, narrower at top and bottom than the formula.
  using SmallRows = std::array<std::array<std::int16_t, 9>, 9>;
  static const SmallRows SmallDiscRowsConstant;

  DiscTable();  // fills rows 0 to 126

  const DiscRow& operator[](int r) const { return rows_[r]; }
  const SmallRows& SmallDiscRows() const { return small_; }

 private:
  SmallRows small_{};
  std::array<DiscRow, DiscTableSize> rows_{};
};

}  // namespace pelluma
