#include "engines/StepGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engines/DabOutline.h"

namespace pelluma {

double RoundTo40Bits(double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  // Scaling by a power of two and adding 0.5 are exact here (the sum needs 41 bits).
  const double rounded = std::floor(std::ldexp(mantissa, 40) + 0.5);
  return std::copysign(std::ldexp(rounded, exponent - 40), value);
}

namespace {

// 1 - |sin(arctan(slope))| with the arctangent at 40 bits.
double ComputedInsetFactor(double slope) { return 1.0 - std::fabs(std::sin(RoundTo40Bits(std::atan(slope)))); }

// The same for any slope. A stroke's steps take turns with a few slopes, so a thread keeps the
// latest ones: the arctangent and the sine cost more than the rest of a big dab's step set-up.
double InsetFactor(double slope) {
  struct Kept {
    double slope = 0, factor = 1;  // slope 0: 1 - |sin(0)|
  };
  thread_local std::array<Kept, 4> kept{};
  thread_local std::size_t newest = 0;
  for (const Kept& k : kept)
    if (k.slope == slope) return k.factor;
  newest = (newest + 1) % kept.size();
  kept[newest] = {slope, ComputedInsetFactor(slope)};
  return kept[newest].factor;
}

// The steps whose main and cross parts both lie within this many pixels take their factor from
// a table made once for all of them: short steps that wander (a random walk, a slow drag) have
// dozens of slopes, more than any few kept ones hold.
constexpr int TabledStep = 16;
constexpr std::size_t TabledSide = 2 * TabledStep + 1;

double TabledInsetFactor(int dm, int dc) {
  static const std::array<double, TabledSide* TabledSide> factors = [] {
    std::array<double, TabledSide * TabledSide> f{};
    for (int m = -TabledStep; m <= TabledStep; ++m)
      for (int c = -TabledStep; c <= TabledStep; ++c)
        f[std::size_t(m + TabledStep) * TabledSide + std::size_t(c + TabledStep)] =
            m == 0 ? 1.0 : ComputedInsetFactor(double(c) / double(m));
    return f;
  }();
  return factors[std::size_t(dm + TabledStep) * TabledSide + std::size_t(dc + TabledStep)];
}

int InsetOf(int D, double factor) { return int(std::trunc((D + 1) * 0.5 * factor + 0.5)); }

}  // namespace

int CornerInset(int D, double slope) { return InsetOf(D, InsetFactor(slope)); }

int CornerInsetOfStep(int D, int dm, int dc) {
  if (std::abs(dm) <= TabledStep && std::abs(dc) <= TabledStep && dm != 0) return InsetOf(D, TabledInsetFactor(dm, dc));
  return CornerInset(D, double(dc) / double(dm));
}

namespace {

int HistoryStep(int newer, int older) { return older == NoPoint ? 0 : newer - older; }

}  // namespace

StepKind PrepareStep(StepGeometry& g, int far, const StepPoints& p, std::int16_t& size, const DabOutline& outline) {
  g.r = (size - 1) / 2;
  size = std::int16_t(size - 1);
  g.D = size;

  const int dx = p.X - p.X1, dy = p.Y - p.Y1;
  const int dx1 = HistoryStep(p.X1, p.X2), dy1 = HistoryStep(p.Y1, p.Y2);
  const int dx2 = HistoryStep(p.X2, p.X3), dy2 = HistoryStep(p.Y2, p.Y3);

  g.xMajor = std::abs(dx) > std::abs(dy);
  if (g.xMajor) {
    g.heading = dx > 0 ? Heading::Right : Heading::Left;
    g.m = p.X, g.c = p.Y, g.m1 = p.X1, g.c1 = p.Y1, g.m2 = p.X2, g.c2 = p.Y2, g.m3 = p.X3, g.c3 = p.Y3;
    g.dm = dx, g.dc = dy, g.dm1 = dx1, g.dc1 = dy1, g.dm2 = dx2, g.dc2 = dy2;
  } else {
    if (dy == 0 || std::abs(dy) >= 4000) return StepKind::Nothing;
    g.heading = dy > 0 ? Heading::Down : Heading::Up;
    g.m = p.Y, g.c = p.X, g.m1 = p.Y1, g.c1 = p.X1, g.m2 = p.Y2, g.c2 = p.X2, g.m3 = p.Y3, g.c3 = p.X3;
    g.dm = dy, g.dc = dx, g.dm1 = dy1, g.dc1 = dx1, g.dm2 = dy2, g.dc2 = dx2;
  }

  g.slope = double(g.dc) / double(g.dm);
  g.W = CornerInsetOfStep(g.D, g.dm, g.dc);
  if (far == 1 && g.r == 0) {
    g.TA = g.TB = 0;
  } else {
    const TangentCorner t = outline.Tangent(g.slope);
    g.TA = t.TA, g.TB = t.TB;
  }

  // The edge lines touch Prev1's dab where the tangent corner lies, on the side each one bounds.
  const bool sameSigns = (dx > 0 && dy > 0) || (dx <= 0 && dy <= 0);
  g.e1Cross = g.c1 - g.TA;
  g.e2Cross = g.c1 + far + g.TA;
  g.e1Main = sameSigns ? g.m1 + far + g.TB : g.m1 - g.TB;
  g.e2Main = sameSigns ? g.m1 - g.TB : g.m1 + far + g.TB;

  g.unitStep = std::abs(dx) <= 1 && std::abs(dy) <= 1;
  return std::abs(g.dm) <= g.D + 1 ? StepKind::Short : StepKind::Long;
}

}  // namespace pelluma
