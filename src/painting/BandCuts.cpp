#include "painting/BandCuts.h"

#include <algorithm>

namespace pelluma {

std::vector<int> CutRowsByWork(const std::vector<long>& rowWork, int bands, int minRows) {
  const int rows = int(rowWork.size());
  minRows = std::max(1, minRows);
  bands = std::clamp(rows / minRows, 1, std::max(1, bands));
  // Every row counts for a little, so that rows of no work still go evenly to the bands.
  long total = 0;
  for (const long w : rowWork) total += w;
  const long floor = std::max(1L, total / (8L * std::max(1, rows)));
  total += floor * rows;

  std::vector<int> tops{0};
  long sum = 0;
  int y = 0;
  for (int b = 1; b < bands; ++b) {
    const long target = total * b / bands;
    while (y < rows && sum + rowWork[std::size_t(y)] + floor <= target) sum += rowWork[std::size_t(y++)] + floor;
    // No band narrower than minRows: neither this one, nor those still to come.
    const int top = std::clamp(y, tops.back() + minRows, rows - (bands - b) * minRows);
    for (; y < top; ++y) sum += rowWork[std::size_t(y)] + floor;
    for (; y > top; --y) sum -= rowWork[std::size_t(y - 1)] + floor;
    tops.push_back(top);
  }
  tops.push_back(rows);
  return tops;
}

}  // namespace pelluma
