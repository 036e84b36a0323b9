#include "engines/DabOutline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "engines/RecentValues.h"

namespace pelluma {

OutlineCorners CornersOf(const DiscRow& row, int r) {
  OutlineCorners o;
  int count = 0;
  if (r > 1) {
    o.corners[std::size_t(count++)] = {r, 0};
    for (int j = r; j >= 0; --j)
      if (row[std::size_t(j)] < o.corners[std::size_t(count - 1)].A)
        o.corners[std::size_t(count++)] = {row[std::size_t(j)], r - j};
    o.corners[std::size_t(count++)] = {-1, r};
  } else {
    // Only r = 1 reaches the search: its two corners, the second counting as the terminator.
    o.corners[std::size_t(count++)] = {1, 0};
    o.corners[std::size_t(count++)] = {0, 1};
  }
  o.terminator = count - 1;
  return o;
}

double OutlineCorners::Quotient(int i) const {
  const Corner a = corners[std::size_t(i)], b = corners[std::size_t(i + 1)];
  return std::abs(b.A - a.A) / std::max(double(std::abs(b.B - a.B)), 1e-6);
}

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
  for (const auto* lines : {&odd_, &even_})
    for (const std::int16_t e : *lines) leastExtent_ = std::min<int>(leastExtent_, e);
  pad(paddedOdd_, odd_, std::size_t(2 * r + 3));
  pad(paddedEven_, even_, std::size_t(2 * r + 4));
  const auto farOutside = [](int e) { return e == OutsideDab ? FarOutside : e; };
  std::transform(paddedOdd_.begin(), paddedOdd_.end(), paddedOddFar_.begin(), farOutside);
  std::transform(paddedEven_.begin(), paddedEven_.end(), paddedEvenFar_.begin(), farOutside);
  outline_ = CornersOf(row, r);
  double most = 0;
  for (int i = 0; i < outline_.terminator; ++i) {
    most = std::max(most, outline_.Quotient(i));
    runningMax_[std::size_t(i)] = most;
  }
}

bool DabOutline::Holds(const DiscRow& row, int r) const {
  return r == r_ && std::equal(row.begin(), row.begin() + r + 1, row_.begin());
}

TangentCorner DabOutline::Tangent(double slope) const {
  const double steepness = std::abs(slope);
  const int i = int(std::upper_bound(runningMax_.begin(), runningMax_.begin() + outline_.terminator, steepness) -
                    runningMax_.begin());
  return {outline_.corners[std::size_t(i)].A, outline_.corners[std::size_t(i)].B};
}

const DabOutline& DabOutline::For(const DiscRow& row, int r) {
  // The first shape made for each radius is kept for every thread: a picture's records take
  // many brushes in turn, and every tile's thread would make each one again (a tenth of a tile's
  // time on a picture of mixed brushes). Kept shapes are never changed nor freed.
  static std::array<std::atomic<const DabOutline*>, 128> shared{};
  if (r >= 0 && r < int(shared.size())) {
    std::atomic<const DabOutline*>& slot = shared[std::size_t(r)];
    const DabOutline* kept = slot.load(std::memory_order_acquire);
    if (!kept) {
      auto made = std::make_unique<const DabOutline>(row, r);
      if (slot.compare_exchange_strong(kept, made.get(), std::memory_order_acq_rel)) kept = made.release();
    }
    if (kept->Holds(row, r)) return *kept;
  }
  // Another disc table's rows: the thread's own few latest.
  thread_local RecentValues<DabOutline> kept;
  return kept.Find([&](const DabOutline& outline) { return outline.Holds(row, r); }, row, r);
}

}  // namespace pelluma
