// What the engines read of one dab shape on every step, worked out once per shape: the extents
// of all its lines (odd and even dab) and the quarter outline's corners for the tangent search.
#pragma once
#include <array>
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/StepGeometry.h"

namespace pelluma {

class DabOutline {
 public:
  DabOutline(const DiscRow& row, int r);

  // The shape of a thread's latest steps: one record of a picture, or one live stroke, holds one
  // brush, so after its first step every engine call finds the shape ready. The entries are
  // compared by value, so a changed row is never mistaken for a kept one.
  static const DabOutline& For(const DiscRow& row, int r);

  int R() const { return r_; }
  bool Holds(const DiscRow& row, int r) const;

  // Line j of the odd dab (DiscExtent) or of the even dab (EvenExtent), any j.
  int Odd(int j) const { return odd_[std::size_t(Clamp(j, 2 * r_ + 1) + 1)]; }
  int Even(int j) const { return even_[std::size_t(Clamp(j, 2 * r_ + 2) + 1)]; }
  // The same from line -1 on, for loops that stay within the dab and one line around it.
  const std::int16_t* OddLines() const { return odd_.data() + 1; }
  const std::int16_t* EvenLines() const { return even_.data() + 1; }
  // Line 0 of the odd or the even dab in a copy that holds every line from -PaddedReach to
  // 2r + 2 + PaddedReach, those beyond the dab's ends as Odd() and Even() read them: a pass may
  // read a line up to PaddedReach beyond the dab's ends without bounding it first.
  static constexpr int PaddedReach = 260;
  // They hold ints, as the loops that read several lines at once take them.
  const int* PaddedOddLines() const { return paddedOdd_.data() + PaddedReach; }
  const int* PaddedEvenLines() const { return paddedEven_.data() + PaddedReach; }

  // FindTangentCorner's answer, by a binary search over the running maximum of the corners'
  // quotients: the first corner whose quotient exceeds the slope is the first at which that
  // maximum does.
  TangentCorner Tangent(double slope) const;

 private:
  static int Clamp(int j, int hi) { return j < -1 ? -1 : (j > hi ? hi : j); }

  int r_;
  DiscRow row_;
  // Extents of lines -1 .. 2r + 1 (odd) and -1 .. 2r + 2 (even); a row holds at most 128.
  std::array<std::int16_t, 2 * 127 + 4> odd_{}, even_{};
  std::array<int, 2 * PaddedReach + 2 * 127 + 4> paddedOdd_{}, paddedEven_{};
  struct Corner {
    int A, B;
  };
  std::array<Corner, 131> corners_{};
  std::array<double, 131> runningMax_{};
  int terminator_ = 0;
};

}  // namespace pelluma
