// The set-up both segment engines make before painting a step: the step and its history in
// main-axis and cross-axis terms, the slope, the corner inset W, the tangent corner (TA, TB) of
// the dab outline and the two edge lines.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "engines/DiscRow.h"

namespace pelluma {

// The points handed to an engine: the current point and the three before it, newest first.
struct StepPoints {
  int X, Y;
  int X1, Y1;
  int X2, Y2;
  int X3, Y3;
};

// Which way the step goes along its main axis; the line tables of the engines are per heading.
enum class Heading { Right, Left, Down, Up };

enum class StepKind {
  Nothing,  // a zero step or a y-major step of 4000 rows or more: no pass runs
  Short,    // the main step is at most the diameter: waist, cap and side passes
  Long,     // the band between the edge lines, then the caller stamps the dab
};

class EdgeWalk;

// Far is 0 for the odd dab and 1 for the even dab, whose far half reaches one line further.
struct StepGeometry {
  int r = 0;  // Half
  int D = 0;  // Size after the engine's decrement
  bool xMajor = true;
  Heading heading = Heading::Right;
  // Main-axis (m) and cross-axis (c) coordinates of the current point and of Prev1 .. Prev3;
  // in the x-major cases main is x, in the y-major cases main is y.
  int m = 0, c = 0, m1 = 0, c1 = 0, m2 = 0, c2 = 0, m3 = 0, c3 = 0;
  // The step and the two earlier steps, in the same terms (0 where the history is missing).
  int dm = 0, dc = 0, dm1 = 0, dc1 = 0, dm2 = 0, dc2 = 0;
  double slope = 0;  // cross step / main step
  int W = 0;
  int TA = 0, TB = 0;
  bool unitStep = false;
  // The points of Prev1's dab that the edge lines pass through, as (main, cross).
  int e1Main = 0, e1Cross = 0, e2Main = 0, e2Cross = 0;

  bool CrossPositive() const { return dc > 0; }
  int E1(int t) const { return EdgeAt(e1Main, e1Cross, t); }
  int E2(int t) const { return EdgeAt(e2Main, e2Cross, t); }
  // The same along consecutive main lines from t on, one line each step (1 or -1).
  EdgeWalk WalkE1(int t, int step) const;
  EdgeWalk WalkE2(int t, int step) const;

  static int EdgeAt(int main, int cross, int dm, int dc, int t) {
    // 64 bits keep the product exact for any 16-bit input: with points far apart a 32-bit
    // product could overflow.
    return cross + int((std::int64_t(t - main) * dc) / dm);
  }

 private:
  int EdgeAt(int main, int cross, int t) const { return EdgeAt(main, cross, dm, dc, t); }
};

// An edge line's cross offset on consecutive main lines, each as EdgeAt gives it, without a
// division per line: the passes ask for it on every line they visit. The quotient
// (t - main) x dc / dm is kept as its floor and remainder, which a line moves by the floor and
// remainder of dc / dm, and is truncated towards zero from those.
class EdgeWalk {
 public:
  // dm not 0; from main line t on, `step` (1 or -1) a line.
  EdgeWalk(int main, int cross, int dm, int dc, int t, int step) : cross_(cross), divisor_(std::abs(dm)) {
    // The quotient's numerator over |dm|.
    const std::int64_t dcOverPositive = dm < 0 ? -std::int64_t{dc} : dc;
    Floor(std::int64_t{t - main} * dcOverPositive, floor_, remainder_);
    Floor(step * dcOverPositive, moveFloor_, moveRemainder_);
  }
  // A negative quotient (its floor below 0) with a remainder is truncated up to the floor + 1.
  int Cross() const { return cross_ + int(floor_ + (floor_ < 0 && remainder_ != 0)); }
  void Next() {
    floor_ += moveFloor_, remainder_ += moveRemainder_;
    if (remainder_ >= divisor_) remainder_ -= divisor_, ++floor_;
  }

 private:
  // n = floor x divisor + remainder, 0 <= remainder < divisor. A line's move lies within one
  // divisor of 0 (the main axis is the longer one), as do the first lines of most passes: no
  // division for those.
  void Floor(std::int64_t n, std::int64_t& floor, std::int64_t& remainder) const {
    if (n >= 0 && n < divisor_) {
      floor = 0, remainder = n;
    } else if (n < 0 && n >= -divisor_) {
      floor = -1, remainder = n + divisor_;
    } else {
      floor = n / divisor_, remainder = n % divisor_;
      if (remainder < 0) remainder += divisor_, --floor;
    }
  }

  int cross_;
  std::int64_t divisor_;
  std::int64_t floor_, remainder_;
  std::int64_t moveFloor_, moveRemainder_;  // a line's change of each
};

inline EdgeWalk StepGeometry::WalkE1(int t, int step) const { return {e1Main, e1Cross, dm, dc, t, step}; }
inline EdgeWalk StepGeometry::WalkE2(int t, int step) const { return {e2Main, e2Cross, dm, dc, t, step}; }

// The angle of the slope kept as the 6-byte real held it: 40 significant bits, rounded half up
// (away from zero).
double RoundTo40Bits(double value);

// W = Trunc((D + 1) x 0.5 x (1 - |sin(arctan(slope))|) + 0.5), with the arctangent at 40 bits.
int CornerInset(int D, double slope);
// The same for the step (dm, dc), dm not 0, whose slope is dc / dm.
int CornerInsetOfStep(int D, int dm, int dc);

// The tangent corner (TA, TB) of one quarter of the dab outline for a slope (DabOutline).
struct TangentCorner {
  int TA, TB;
};

class DabOutline;

// Everything after the engine's parity test: lowers Size by one and fills the geometry. `far`
// is 0 for the odd engine and 1 for the even engine (which has no tangent search for r = 0).
// `outline` is the shape of row (Size - 1) div 2.
StepKind PrepareStep(StepGeometry& g, int far, const StepPoints& p, std::int16_t& size, const DabOutline& outline);

}  // namespace pelluma
