// What the engines read of one dab shape on every step, worked out once per shape: the extents
// of all its lines (odd and even dab) and the quarter outline's corners for the tangent search.
#pragma once
#include <array>
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/StepGeometry.h"

namespace pelluma {

// One quarter of a dab's outline as corners (A, B), numbered from 0: half-width A begins B lines
// from the centre line. The corner at `terminator` ends the tangent search.
struct OutlineCorners {
  struct Corner {
    int A, B;
  };
  std::array<Corner, 131> corners{};
  int terminator = 0;
  // The quotient the search compares with the slope at corner i: |A(i+1) - A(i)| over
  // |B(i+1) - B(i)|, a zero difference in B counting as 1e-6. Distinct quotients of such small
  // integers lie far apart against a double's precision: equal ones compare equal.
  double Quotient(int i) const;
};
OutlineCorners CornersOf(const DiscRow& row, int r);

class DabOutline {
 public:
  DabOutline(const DiscRow& row, int r);

  // The shape of a thread's latest steps: one record of a picture, or one live stroke, holds one
  // brush, so after its first step every engine call finds the shape ready. The entries are
  // compared by value, so a changed row is never mistaken for a kept one.
  static const DabOutline& For(const DiscRow& row, int r);

  // Line j of the odd dab (DiscExtent) or of the even dab (EvenExtent), any j.
  int Odd(int j) const { return odd_[std::size_t(Clamp(j, 2 * r_ + 1) + 1)]; }
  int Even(int j) const { return even_[std::size_t(Clamp(j, 2 * r_ + 2) + 1)]; }
  // Line 0 of the odd or the even dab in a copy that holds every line from -PaddedReach to
  // 2r + 2 + PaddedReach, those beyond the dab's ends as Odd() and Even() read them: a pass may
  // read a line up to PaddedReach beyond the dab's ends without bounding it first.
  static constexpr int PaddedReach = 260;
  // They hold ints, as the loops that read several lines at once take them.
  const int* PaddedOddLines() const { return paddedOdd_.data() + PaddedReach; }
  const int* PaddedEvenLines() const { return paddedEven_.data() + PaddedReach; }
  // The same copies with every outside line as FarOutside.
  const int* PaddedOddLinesFarOutside() const { return paddedOddFar_.data() + PaddedReach; }
  const int* PaddedEvenLinesFarOutside() const { return paddedEvenFar_.data() + PaddedReach; }

  // The least extent any line reads, outside lines (OutsideDab) included: it bounds how far a
  // run that ends at a dab can reach past the dab's centre, for the passes that leave out lines
  // no run of theirs can reach.
  int LeastExtent() const { return leastExtent_; }

  // The tangent corner (TA, TB) for the slope: the first corner whose quotient to the next one
  // exceeds the slope, found by a binary search over the running maximum of the quotients (the
  // first corner at which that maximum exceeds the slope).
  TangentCorner Tangent(double slope) const;

 private:
  bool Holds(const DiscRow& row, int r) const;
  static int Clamp(int j, int hi) { return j < -1 ? -1 : (j > hi ? hi : j); }

  int r_;
  DiscRow row_;
  // Extents of lines -1 .. 2r + 1 (odd) and -1 .. 2r + 2 (even); a row holds at most 128.
  std::array<std::int16_t, 2 * 127 + 4> odd_{}, even_{};
  std::array<int, 2 * PaddedReach + 2 * 127 + 4> paddedOdd_{}, paddedEven_{}, paddedOddFar_{}, paddedEvenFar_{};
  int leastExtent_ = OutsideDab;
  OutlineCorners outline_;
  std::array<double, 131> runningMax_{};
};

}  // namespace pelluma
