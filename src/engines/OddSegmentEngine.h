// The segment engine for odd brush diameters (Size = 2r + 1, the dab centred on a pixel), written
// once for both paint families: Runs supplies the family's column run and row run.
#pragma once
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "engines/SegmentPasses.h"
#include "engines/StepGeometry.h"

namespace pelluma {

// The lines each pass of the odd engine visits, per heading, in main-axis coordinates (columns
// in the x-major cases, rows in the y-major cases). The offsets follow no formula: they are the
// engine's own bounds, which every picture painted with it depends on to the pixel (the golden
// replay table in tests/painting holds them to it), so none may be tidied.
struct OddLines {
  static constexpr int Far = 0;
  using L = LineRange;

  template <class Painter>
  static void J1(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    switch (g.heading) {
      case Heading::Right:
        if (g.dm >= r) paint.WaistPass(Pass::J1, L::Up(m1 + r - 2 * W - 4, m + r - 2 * W + 5).Within(m1, m1 + r));
        return;
      case Heading::Left:
        return paint.WaistPass(Pass::J1, L::Down(m1 - r + 2 * W + 3, m - r + 2 * W - 2).Within(m1 - r, m1));
      case Heading::Down:
        return paint.WaistPass(Pass::J1, L::Up(m1 + r - 2 * W - 4, m + r - 2 * W + 7));
      case Heading::Up:
        return paint.WaistPass(Pass::J1, L::Down(m1 - r + 2 * W + 6, m - r + 2 * W - 6).Within(m1 - r, m1));
    }
  }

  template <class Painter>
  static void J2(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    switch (g.heading) {
      case Heading::Right:
        return paint.WaistPass(Pass::J2, L::Up(m1 + r - 2 * W - 7, m + r - 2 * W + 8).Within(m1, m1 + r));
      case Heading::Left:
        return paint.WaistPass(Pass::J2, L::Down(m1 + r - 2 * W + 7, m + r - 2 * W - 14).Within(m, m + r));
      case Heading::Down:
        return paint.WaistPass(Pass::J2, L::Up(m1 + r - 2 * W - 9, m + r - 2 * W + 9));
      case Heading::Up:
        return paint.WaistPass(Pass::J2, L::Down(m1 + r - 2 * W + 3, m + r - 2 * W - 2).Within(m, m + r));
    }
  }

  template <class Painter>
  static void Sides(Painter& paint, const StepGeometry& g) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    const Side e1 = SideFor(g, Side::E1), e2 = SideFor(g, Side::E2);
    switch (g.heading) {
      case Heading::Right:
        paint.SidePass(Pass::J3, e1, L::Up(m1 + r + 1 - W, m + r - W));
        return paint.SidePass(Pass::J4, e2, L::Up(m1 - r + W - 1, m - r + W));
      case Heading::Left:
        paint.SidePass(Pass::J3, e2, L::Down(m1 + r + 1 - W, m + r - W + 2), g.CrossPositive());
        return paint.SidePass(Pass::J4, e1, L::Down(m1 - r + W, m - r + W + 1));
      case Heading::Down:
        paint.SidePass(Pass::J3, e1, L::Up(m1 + r - W, m + r - W));
        return paint.SidePass(Pass::J4, e2, L::Up(m1 - r + W, m - r + W - 1));
      case Heading::Up:
        paint.SidePass(Pass::J3, e2, L::Down(m1 + r + 1 - W, m + r - W));
        return paint.SidePass(Pass::J4, e1, L::Down(m1 - r + W, m - r + W));
    }
  }

  template <class Painter>
  static void Long(Painter& paint, const StepGeometry& g, const LongRuns& k) {
    const int r = g.r, W = g.W, m = g.m, m1 = g.m1;
    if (g.dm > 0) {
      paint.LongPass(Pass::L1, k.l1, L::Up(m1 - r + W, m1 + r));
      paint.LongPass(Pass::L2, k.l2, L::Up(m - r, m + r - W));
      paint.LongPass(Pass::L3, k.l3, L::Up(m1 + r + 1 - W, m1 + r));
      paint.LongPass(Pass::L4, LongRun::Band, L::Up(m1 + r + 1, m - r - 1));
      paint.LongPass(Pass::L5, k.l5, L::Up(m - r, m - r + W - 1));
    } else {
      paint.LongPass(Pass::L1, k.l1, L::Down(m1 + r - W, m1 - r));
      paint.LongPass(Pass::L2, k.l2, L::Down(m + r, m - r + W));
      paint.LongPass(Pass::L3, k.l3, L::Down(m1 - r + W - 1, m1 - r));
      paint.LongPass(Pass::L4, LongRun::Band, L::Down(m1 - r - 1, m + r + 1));
      paint.LongPass(Pass::L5, k.l5, L::Down(m + r, m + r - W + 1));
    }
  }
};

template <class Runs>
EngineResult OddSegmentEngine(Runs& runs, const StepPoints& step, std::int16_t& Size, std::int16_t StripTop,
                              const DiscRow& discRow) {
  return SegmentEngine<OddLines>(runs, step, Size, StripTop, discRow);
}

}  // namespace pelluma
