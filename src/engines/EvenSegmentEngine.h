// The segment engine for even brush diameters (Size = 2r + 2, or 0; the dab's centre lies between
// pixels, its upper-left centre pixel at the point), written once for both paint families.
#pragma once
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "engines/SegmentPasses.h"
#include "engines/StepGeometry.h"

namespace pelluma {

// The lines each pass of the even engine visits, per heading, in main-axis coordinates, and the
// passes that read Prev1's or the current dab with the odd shape (Lookup::Odd) or with the odd
// shape one line back (Lookup::OddBefore). As in the odd engine's tables the offsets are the
// engine's own, held to the pixel by the golden replay table.
struct EvenLines {
  static constexpr int Far = 1;
  using L = LineRange;
  static constexpr Lookup Own = Lookup::Own, Odd = Lookup::Odd, OddBefore = Lookup::OddBefore;

  template <class Painter>
  static void J1(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    switch (g.heading) {
      case Heading::Right:
        if (g.dm >= r)
          paint.WaistPass(Pass::J1, L::Up(m1 + r - 2 * W - 3, m + r - 2 * W + 6).Within(m1 + 1, m1 + r + 1));
        return;
      case Heading::Left:
        return paint.WaistPass(Pass::J1, L::Down(m1 - r + 2 * W + 13, m - r + 2 * W - 2).Within(m1 - r, m1), Own,
                               OddBefore);
      case Heading::Down:
        return paint.WaistPass(Pass::J1, L::Up(m1 + r - 2 * W - 3, m + r - 2 * W + 8), OddBefore);
      case Heading::Up:
        return paint.WaistPass(Pass::J1, L::Down(m1 - r + 2 * W + 6, m - r + 2 * W - 6).Within(m1 - r, m1), Own,
                               OddBefore);
    }
  }

  template <class Painter>
  static void J2(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    switch (g.heading) {
      case Heading::Right:
        return paint.WaistPass(Pass::J2, L::Up(m1 + r - 2 * W - 6, m + r - 2 * W + 9).Within(m1 + 1, m1 + r + 1));
      case Heading::Left:
        return paint.WaistPass(Pass::J2, L::Down(m1 + r - 2 * W + 8, m + r - 2 * W - 13).Within(m + 1, m + r + 1), Odd);
      case Heading::Down:
        return paint.WaistPass(Pass::J2, L::Up(m1 + r - 2 * W - 8, m + r - 2 * W + 10), Own, Odd);
      case Heading::Up:
        return paint.WaistPass(Pass::J2, L::Down(m1 + r - 2 * W + 4, m + r - 2 * W - 1).Within(m + 1, m + r + 1), Odd);
    }
  }

  template <class Painter>
  static void Sides(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    const bool plus = g.CrossPositive();
    const Side e1 = SideFor(g, Side::E1), e2 = SideFor(g, Side::E2);
    switch (g.heading) {
      case Heading::Right:
        paint.SidePass(Pass::J3, e1, L::Up(m1 + r + 1 - W, m + r - W));
        return paint.SidePass(Pass::J4, e2, L::Up(m1 - r + W, m - r + W - 2));
      case Heading::Left:
        paint.SidePass(Pass::J3, e2, L::Down(m1 + r - W, m + r - W + 2), plus);
        return paint.SidePass(Pass::J4, e1, L::Down(m1 - r + W - 1, m - r + W + 1));
      case Heading::Down:
        paint.SidePass(Pass::J3, e1, L::Up(m1 + r + 2 - W, m + r - W));
        return paint.SidePass(Pass::J4, e2, L::Up(m1 - r + W + 1, m - r + W - (plus ? 1 : 2)));
      case Heading::Up:
        paint.SidePass(Pass::J3, e2, L::Down(m1 + r - W + (plus ? -1 : 1), m + r - W + 3));
        return paint.SidePass(Pass::J4, e1, L::Down(m1 - r + W - 1, m - r + W + 1));
    }
  }

  template <class Painter>
  static void Long(Painter& paint, const StepGeometry& g, const LongRuns& k) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    // Size 0 has no dab of its own to leave out: only the band, over the lines from Prev1 up to
    // the current point.
    if (g.D < 0) return paint.LongPass(Pass::L4, LongRun::Band, g.dm > 0 ? L::Up(m1, m - 1) : L::Down(m1 - 1, m));
    const bool plus = g.CrossPositive();
    if (g.dm > 0) {
      // Where L1 bounds Prev1's dab from E1 it reads the odd shape one line back.
      paint.LongPass(Pass::L1, k.l1, L::Up(m1 - r + W + 1, m1 + r + 1), plus ? Own : OddBefore);
      paint.LongPass(Pass::L2, k.l2, L::Up(m - r, m + r + 1 - W));
      paint.LongPass(Pass::L3, k.l3, L::Up(m1 + r + 2 - W, m1 + r + 1));
      paint.LongPass(Pass::L4, LongRun::Band, L::Up(m1 + r + 2, m - r - 1));
      paint.LongPass(Pass::L5, k.l5, L::Up(m - r, m - r + W - 1));
    } else {
      const bool x = g.xMajor;
      paint.LongPass(Pass::L1, k.l1, L::Down(m1 + r - W, m1 - r), x && plus ? Odd : Own);
      paint.LongPass(Pass::L2, k.l2, L::Down(m + r + 1, m - r + W + (x ? 0 : 1)));
      paint.LongPass(Pass::L3, k.l3, L::Down(m1 - r + W - 1, m1 - r));
      paint.LongPass(Pass::L4, LongRun::Band, L::Down(m1 - r - 1, m + r + 2));
      paint.LongPass(Pass::L5, k.l5, L::Down(m + r + 1, m + r + 2 - W));
    }
  }
};

template <class Runs>
EngineResult EvenSegmentEngine(Runs& runs, const StepPoints& step, std::int16_t& Size, std::int16_t StripTop,
                               const DiscRow& discRow) {
  return SegmentEngine<EvenLines>(runs, step, Size, StripTop, discRow);
}

}  // namespace pelluma
