// One row of the disc table (the half-widths of one dab, see painting/DiscTable.h) and the two
// ways of reading a dab's extent on one of its lines from it: the odd dab (2r + 1 lines) and the
// even dab (2r + 2 lines).
#pragma once
#include <array>
#include <cstdint>

namespace pelluma {

using DiscRow = std::array<std::int16_t, 128>;

inline constexpr int NoPoint = 9999;     // a history coordinate with no point behind it
inline constexpr int OutsideDab = -255;  // the extent of a line that misses the dab
// The same as the cap pass's joining kernels read it: a span end worked out from it loses every
// max and min against the end of a line inside a dab, with no test of its own.
inline constexpr int FarOutside = -(1 << 28);

// Line j (0 .. 2r) of the odd dab of radius r, counted from its top row or left column.
inline int DiscExtent(const DiscRow& row, int r, int j) {
  if (j < 0 || j > 2 * r) return OutsideDab;
  return row[j <= r ? j : 2 * r - j];
}

// Line j (0 .. 2r + 1) of the even dab: the two middle lines both have the extent of entry r.
inline int EvenExtent(const DiscRow& row, int r, int j) {
  if (j < 0 || j > 2 * r + 1) return OutsideDab;
  return row[j <= r ? j : 2 * r + 1 - j];
}

}  // namespace pelluma
