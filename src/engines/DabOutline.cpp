#include "engines/DabOutline.h"

#include <algorithm>
#include <cstdlib>

#include "engines/RecentValues.h"

namespace pelluma {

DabOutline::DabOutline(const DiscRow& row, int r) : r_(r), row_{} {
  for (int j = 0; j <= r; ++j) row_[std::size_t(j)] = row[std::size_t(j)];
  for (int j = -1; j <= 2 * r + 1; ++j) odd_[std::size_t(j + 1)] = std::int16_t(DiscExtent(row, r, j));
  for (int j = -1; j <= 2 * r + 2; ++j) even_[std::size_t(j + 1)] = std::int16_t(EvenExtent(row, r, j));
  // The padded copies: the first line's value before, the lines, the last line's value after,
  // as Odd() and Even() read them.
  const auto pad = [](auto& padded, const auto& lines, std::size_t count) {
    const auto first = padded.begin() + (PaddedReach - 1);
    std::fill(padded.begin(), first, lines[0]);
    std::copy(lines.begin(), lines.begin() + std::ptrdiff_t(count), first);
    std::fill(first + std::ptrdiff_t(count), padded.end(), lines[count - 1]);
  };
  pad(paddedOdd_, odd_, std::size_t(2 * r + 3));
  pad(paddedEven_, even_, std::size_t(2 * r + 4));
  // The corners exactly as FindTangentCorner builds them.
  int count = 0;
  if (r > 1) {
    corners_[std::size_t(count++)] = {r, 0};
    for (int j = r; j >= 0; --j)
      if (row[std::size_t(j)] < corners_[std::size_t(count - 1)].A)
        corners_[std::size_t(count++)] = {row[std::size_t(j)], r - j};
    corners_[std::size_t(count++)] = {-1, r};
  } else {
    corners_[std::size_t(count++)] = {1, 0};
    corners_[std::size_t(count++)] = {0, 1};
  }
  terminator_ = count - 1;
  double most = 0;
  for (int i = 0; i < terminator_; ++i) {
    const Corner a = corners_[std::size_t(i)], b = corners_[std::size_t(i + 1)];
    const double rise = std::abs(b.A - a.A);
    const double run = std::max(double(std::abs(b.B - a.B)), 1e-6);
    most = std::max(most, rise / run);
    runningMax_[std::size_t(i)] = most;
  }
}

bool DabOutline::Holds(const DiscRow& row, int r) const {
  return r == r_ && std::equal(row.begin(), row.begin() + r + 1, row_.begin());
}

TangentCorner DabOutline::Tangent(double slope) const {
  const double steepness = std::abs(slope);
  const int i =
      int(std::upper_bound(runningMax_.begin(), runningMax_.begin() + terminator_, steepness) - runningMax_.begin());
  return {corners_[std::size_t(i)].A, corners_[std::size_t(i)].B};
}

const DabOutline& DabOutline::For(const DiscRow& row, int r) {
  thread_local RecentValues<DabOutline> kept;
  return kept.Find([&](const DabOutline& outline) { return outline.Holds(row, r); }, row, r);
}

}  // namespace pelluma
