// The passes both segment engines are made of: the cap pass over the current dab, the waist and
// side passes of a short step and the runs of a long step, painted through a family's runs.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "engines/CapSpans.h"
#include "engines/DabOutline.h"
#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "engines/StepGeometry.h"

namespace pelluma {

enum class Pass { Cap, J1, J2, J3, J4, L1, L2, L3, L4, L5 };

// The lines a pass visits, in order: first to last, upward or downward, skipping those outside
// [lo, hi].
struct LineRange {
  int first, last;
  bool down;
  int lo = INT_MIN, hi = INT_MAX;

  static LineRange Up(int first, int last) { return {first, last, false}; }
  static LineRange Down(int first, int last) { return {first, last, true}; }
  LineRange Within(int low, int high) const { return {first, last, down, low, high}; }
  // The same lines, further limited to [low, high].
  LineRange Clip(int low, int high) const { return {first, last, down, std::max(lo, low), std::min(hi, high)}; }

  template <class F>
  void ForEach(F&& f) const {
    if (down) {
      for (int t = std::min(first, hi); t >= std::max(last, lo); --t) f(t);
    } else {
      for (int t = std::max(first, lo); t <= std::min(last, hi); ++t) f(t);
    }
  }
  // The first line visited, the step to the next (1 or -1) and how many there are (0 or less:
  // none).
  int Start() const { return down ? std::min(first, hi) : std::max(first, lo); }
  int Step() const { return down ? -1 : 1; }
  int Count() const { return down ? Start() - std::max(last, lo) + 1 : std::min(last, hi) - Start() + 1; }
};

// How a pass reads a dab on its line: with the engine's own dab shape, or (the even engine only)
// with the odd shape, on the same line or one line back.
enum class Lookup { Own, Odd, OddBefore };

enum class Side { E1, E2 };

// The side passes' sides are named for a positive cross step; a zero or negative one swaps them.
inline Side SideFor(const StepGeometry& g, Side whenCrossPositive) {
  return g.CrossPositive() ? whenCrossPositive : (whenCrossPositive == Side::E1 ? Side::E2 : Side::E1);
}

// The five kinds of long-step run: one edge line against one dab, or the whole band.
enum class LongRun { E1FromPrev, E2FromPrev, E1FromCurrent, E2FromCurrent, Band };

// The long-step passes L1, L2, L3 and L5 each bound one dab from one edge line, chosen by the
// sign of the cross step; L4 is always the band.
struct LongRuns {
  LongRun l1, l2, l3, l5;
  explicit LongRuns(const StepGeometry& g)
      : l1(g.CrossPositive() ? LongRun::E2FromPrev : LongRun::E1FromPrev),
        l2(g.CrossPositive() ? LongRun::E1FromCurrent : LongRun::E2FromCurrent),
        l3(g.CrossPositive() ? LongRun::E1FromPrev : LongRun::E2FromPrev),
        l5(g.CrossPositive() ? LongRun::E2FromCurrent : LongRun::E1FromCurrent) {}
};

// The columns and rows a family's runs can paint, inclusive; a line outside them gets no pixel.
struct VisibleLines {
  int columnLo = INT_MIN, columnHi = INT_MAX;
  int rowLo = INT_MIN, rowHi = INT_MAX;
};

// Far is 0 for the odd dab and 1 for the even dab. Runs is the family's pair of operations:
// Column(x, yFrom, yTo), which stops at StripTop by itself, and Row(xFrom, xTo, y). A Runs
// type may also take BeginPass(Pass, r), told the start of every pass that runs and the dab's
// radius, and
// may give Visible(), the lines it can paint: the passes then skip every other line before
// they compute anything for it.
template <class Runs, int Far>
class SegmentPasses {
 public:
  // No dab reaches further than 127 lines from its centre, so the limit rejects exactly the span
  // ends computed from a line outside a dab.
  static constexpr int Reach = 149;
  // From this many cross lines on, the cap pass works out all spans before any run.
  static constexpr int CapLinesAtOnce = 8;

  // Every pass reads the dab's extent on several lines per line it visits: `outline` holds the
  // extents of all lines, worked out once per shape.
  SegmentPasses(Runs& runs, const StepGeometry& g, const DabOutline& outline, int stripTop)
      : runs_(runs), g_(g), outline_(outline), stripTop_(stripTop) {
    VisibleLines v;
    if constexpr (requires { runs_.Visible(); }) v = runs_.Visible();
    // Rows at or below StripTop take no main-axis run.
    if (g.xMajor) {
      mainLo_ = v.columnLo, mainHi_ = v.columnHi, crossLo_ = v.rowLo, crossHi_ = std::min(v.rowHi, stripTop - 1);
    } else {
      mainLo_ = v.rowLo, mainHi_ = std::min(v.rowHi, stripTop - 1), crossLo_ = v.columnLo, crossHi_ = v.columnHi;
    }
  }

  void Begin(Pass pass) {
    if constexpr (requires { runs_.BeginPass(pass, g_.r); }) runs_.BeginPass(pass, g_.r);
  }

  // The new part of the current dab, one cross line at a time, leaving out what the dabs at the
  // earlier points cover.
  void CapPass() {
    Begin(Pass::Cap);
    // Everything the lines read is copied here first: the pixel stores of the runs could
    // otherwise alias the geometry's ints, which would then be read again after every run.
    const StepGeometry& g = g_;
    const int r = g.r, m = g.m, c = g.c, dm = g.dm;
    const int m1 = g.m1, m2 = g.m2, m3 = g.m3;
    const long d1 = long{c} - g.c1, d2 = long{c} - g.c2, d3 = long{c} - g.c3;  // line offsets to each dab
    const int mainLo = mainLo_, mainHi = mainHi_;
    const int* const lines = Far == 1 ? outline_.PaddedEvenLines() : outline_.PaddedOddLines();
    // The earlier dabs' lines, read through the padded copy with no bound on each line: an
    // offset beyond the dab's height is brought to just past it, where every line is outside.
    const long lastLine = 2 * r + Far + 1;  // the first line past the dab: outside, as is line -1
    static_assert(DabOutline::PaddedReach >= 2 * 127 + 3);
    const auto near = [lastLine](long d) { return std::clamp(d, -lastLine - 1, lastLine + 1); };
    const bool agree1 = std::int64_t(dm) * g.dm1 >= 0;
    const bool agree2 = std::int64_t(dm) * g.dm2 >= 0;
    const bool crossAgrees = std::int64_t(g.dc) * g.dc1 >= 0 && std::int64_t(g.dc) * g.dc2 >= 0;
    const bool use2 = m2 != NoPoint && agree1, use3 = m3 != NoPoint && agree1 && agree2;
    // A dab the pass leaves out is read where every line is outside, so no line asks again.
    const long unused = -lastLine - 1;
    const int *const lines1 = lines + near(d1), *const lines2 = lines + (use2 ? near(d2) : unused),
                     *const lines3 = lines + (use3 ? near(d3) : unused);
    // The trailing spans leave Prev3's dab out only while the cross step keeps its sign.
    const int* const lines3Trailing = crossAgrees ? lines3 : lines + unused;
    const std::int64_t top = c - r;
    int kFirst = int(std::max<std::int64_t>(0, crossLo_ - top));
    int kLast = int(std::min<std::int64_t>(2 * r + Far, crossHi_ - top));
    if (kFirst > kLast) return;
    // Every span of a line lies within the current dab's extent on it, so the lines whose extent
    // misses the visible main-axis lines take no run: where the runs paint a band of rows and
    // the cross lines are columns, most of a big dab's lines are left out here, before any
    // span is worked out.
    const auto reaches = [&](int k) { return m + Far + lines[k] >= mainLo && m - lines[k] <= mainHi; };
    while (kFirst <= kLast && !reaches(kFirst)) ++kFirst;
    while (kLast >= kFirst && !reaches(kLast)) --kLast;
    if (kFirst > kLast) return;
    const CapLine line{m, m1, m2, m3, mainLo, mainHi};
    const auto cross = [this](auto xMajor, int u, int from, int to) __attribute__((always_inline)) {
      if constexpr (decltype(xMajor)::value) {
        runs_.Row(from, to, u);
      } else {
        runs_.Column(u, from, to);
      }
    };
    const auto lineRuns = [&](auto xMajor, int k, const CapLineSpans& s) __attribute__((always_inline)) {
      if (!(s.flags & CapLineSpans::Visible)) return;
      const int u = c - r + k;
      cross(xMajor, u, s.leadFrom, s.leadTo);
      if (s.flags & CapLineSpans::Trailing) cross(xMajor, u, s.trailFrom, s.trailTo);
    };
    // A small dab: each line's spans and runs in turn.
    const auto lineByLine = [&](auto xMajor, auto forward) {
      for (int k = kFirst; k <= kLast; ++k)
        lineRuns(xMajor, k,
                 SpansOfCapLine<Far, decltype(forward)::value>(lines[k], lines1[k], lines2[k], lines3[k],
                                                               lines3Trailing[k], line));
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (kLast - kFirst < CapLinesAtOnce) {
      if (g.xMajor) {
        dm > 0 ? lineByLine(Yes{}, Yes{}) : lineByLine(Yes{}, No{});
      } else {
        dm > 0 ? lineByLine(No{}, Yes{}) : lineByLine(No{}, No{});
      }
      return;
    }
    // A big dab: first the spans of all lines, several at a time, then their runs in line order
    // (or, by runs that join rows, both at once).
    if constexpr (requires { runs_.CapLines(0, 0, 0, 0, true, CapDabs{}, line); }) {
      if (g.xMajor && runs_.JoinsCapLines()) {
        // The same lines with FarOutside for the lines a dab misses.
        const int* const far = Far == 1 ? outline_.PaddedEvenLinesFarOutside() : outline_.PaddedOddLinesFarOutside();
        const auto same = [&](const int* at) { return far + (at - lines); };
        return runs_.CapLines(c - r, kFirst, kLast, Far, dm > 0,
                              {far, same(lines1), same(lines2), same(lines3), same(lines3Trailing)}, line);
      }
    }
    CapSpans& spans = capSpans_;
    WorkOutCapSpans(Far, dm > 0, lines, lines1, lines2, lines3, lines3Trailing, kFirst, kLast, line, spans);
    if constexpr (requires { runs_.CapRows(0, 0, 0, spans); }) {
      if (g.xMajor) return runs_.CapRows(c - r, kFirst, kLast, spans);
    }
    const auto allLines = [&](auto xMajor) {
      for (int k = kFirst; k <= kLast; ++k) {
        const std::size_t i = std::size_t(k);
        lineRuns(xMajor, k, {spans.leadFrom[i], spans.leadTo[i], spans.trailFrom[i], spans.trailTo[i], spans.flags[i]});
      }
    };
    g.xMajor ? allLines(Yes{}) : allLines(No{});
  }

  // J1 (cross step positive) fills from just past Prev1's dab to just before the current dab;
  // J2 from just past the current dab to just before Prev1's.
  void WaistPass(Pass pass, LineRange lines, Lookup pe = Lookup::Own, Lookup ce = Lookup::Own) {
    Begin(pass);
    const StepGeometry& g = g_;
    lines.Clip(mainLo_, mainHi_).ForEach([&](int t) {
      const int p = Prev(pe, t), q = Current(ce, t);
      const int a = pass == Pass::J1 ? g.c1 + p + 1 + Far : g.c1 - p - 1;
      const int b = pass == Pass::J1 ? g.c - q - 1 : g.c + q + 1 + Far;
      const int from = pass == Pass::J1 ? a : b, to = pass == Pass::J1 ? b : a;
      if (to - from < 0 || to - from > Reach || !PrevReaches(a) || !CurrentReaches(b)) return;
      MainRun(t, from, to);
    });
  }

  // Fills from one edge line to the nearer of the two dabs. `leftwardException` gives the
  // current dab's end of the leftward x-major J3 with a downward cross step.
  void SidePass(Pass pass, Side side, LineRange lines, bool leftwardException = false) {
    Begin(pass);
    const StepGeometry& g = g_;
    const LineRange visited = lines.Clip(mainLo_, mainHi_);
    const int start = visited.Start(), step = visited.Step(), count = visited.Count();
    if (count <= 0) return;
    // What the lines read is copied first (the runs' pixel stores could alias it); the dabs'
    // extents come from the padded copies where every line the pass reads lies within them.
    const int c = g.c, c1 = g.c1, crossLo = crossLo_, crossHi = crossHi_;
    const MainAxis axis = Axis();
    const int prevLine = g.r - g.m1, currentLine = g.r - g.m;  // the dabs' line of main line t, less t
    const auto each = [&](auto e1, auto extent) __attribute__((always_inline)) {
      EdgeWalk edge = e1 ? g.WalkE1(start, step) : g.WalkE2(start, step);
      for (int n = count, t = start; n > 0; --n, t += step, edge.Next()) {
        const int p = extent(t + prevLine), q = extent(t + currentLine);
        // The end at the dabs first, as in LongPass: a run that cannot meet the visible cross
        // lines costs no edge.
        if constexpr (decltype(e1)::value) {
          const int a = c1 - p - 1, b = c - q - 1;
          if (a < b) {
            if (std::abs(a - c1) <= Reach && a >= crossLo) MainRun(axis, t, edge.Cross(), a);
          } else if (std::abs(b - c) <= Reach && b >= crossLo) {
            MainRun(axis, t, edge.Cross(), b);
          }
        } else {
          const int a = c1 + p + 1 + Far;
          const int b = leftwardException ? LeftwardCurrentEnd(t) : c + q + 1 + Far;
          if (a > b) {
            if (std::abs(a - c1) <= Reach && a <= crossHi) MainRun(axis, t, a, edge.Cross());
          } else if (std::abs(b - c) <= Reach && b <= crossHi) {
            MainRun(axis, t, b, edge.Cross());
          }
        }
      }
    };
    const int low = std::min(start, start + step * (count - 1)), high = std::max(start, start + step * (count - 1));
    const int* const padded = Far == 1 ? outline_.PaddedEvenLines() : outline_.PaddedOddLines();
    const auto fromPadded = [padded](int j) __attribute__((always_inline)) { return padded[j]; };
    const auto fromOwn = [this](int j) __attribute__((always_inline)) { return Own(j); };
    const bool inPadded = std::int64_t(low) + std::min(prevLine, currentLine) >= -DabOutline::PaddedReach &&
                          std::int64_t(high) + std::max(prevLine, currentLine) <= 2 * g.r + 2 + DabOutline::PaddedReach;
    using Yes = std::true_type;
    using No = std::false_type;
    if (side == Side::E1) {
      inPadded ? each(Yes{}, fromPadded) : each(Yes{}, fromOwn);
    } else {
      inPadded ? each(No{}, fromPadded) : each(No{}, fromOwn);
    }
  }

  void LongPass(Pass pass, LongRun kind, LineRange lines, Lookup pe = Lookup::Own) {
    Begin(pass);
    const StepGeometry& g = g_;
    const LineRange reaching = Reaching(lines.Clip(mainLo_, mainHi_), kind);
    const int start = reaching.Start(), step = reaching.Step(), count = reaching.Count();
    if (count <= 0) return;
    const int crossLo = crossLo_, crossHi = crossHi_;
    const MainAxis axis = Axis();
    // The kind of run is chosen once per pass, so that each loop is plain; run(t, edge) gets the
    // edge line `edge` walks on line t, run(t, e1, e2) both.
    const auto each = [&](auto run, auto... edges) __attribute__((always_inline)) {
      for (int n = count, t = start; n > 0; --n, t += step, (edges.Next(), ...)) run(t, edges...);
    };
    switch (kind) {
      // The end at the dab is read first: a run that ends before the visible cross lines, or
      // starts after them, costs no edge.
      case LongRun::E1FromPrev:
        return each(
            [&](int t, const EdgeWalk& e1) __attribute__((always_inline)) {
              if (const int to = g.c1 - Prev(pe, t) - 1; to >= crossLo) MainRun(axis, t, e1.Cross(), to);
            },
            g.WalkE1(start, step));
      case LongRun::E2FromPrev:
        return each(
            [&](int t, const EdgeWalk& e2) __attribute__((always_inline)) {
              if (const int from = g.c1 + Prev(pe, t) + 1 + Far; from <= crossHi) MainRun(axis, t, from, e2.Cross());
            },
            g.WalkE2(start, step));
      case LongRun::E1FromCurrent:
        return each(
            [&](int t, const EdgeWalk& e1) __attribute__((always_inline)) {
              if (const int to = g.c - Current(Lookup::Own, t) - 1; to >= crossLo) MainRun(axis, t, e1.Cross(), to);
            },
            g.WalkE1(start, step));
      case LongRun::E2FromCurrent:
        return each(
            [&](int t, const EdgeWalk& e2) __attribute__((always_inline)) {
              if (const int from = g.c + Current(Lookup::Own, t) + 1 + Far; from <= crossHi)
                MainRun(axis, t, from, e2.Cross());
            },
            g.WalkE2(start, step));
      case LongRun::Band:
        return each(
            [&](int t, const EdgeWalk& e1, const EdgeWalk& e2)
                __attribute__((always_inline)) { MainRun(axis, t, e1.Cross(), e2.Cross()); },
            g.WalkE1(start, step), g.WalkE2(start, step));
    }
  }

 private:
  // Line j of the odd or the even dab; every line beyond the first outside one is outside too.
  int OddExtent(int j) const { return outline_.Odd(j); }
  int Own(int j) const {
    if constexpr (Far == 1) return outline_.Even(j);
    return OddExtent(j);
  }
  int Read(Lookup how, int j) const {
    switch (how) {
      case Lookup::Odd:
        return OddExtent(j);
      case Lookup::OddBefore:
        return OddExtent(j - 1);
      case Lookup::Own:
        break;
    }
    return Own(j);
  }
  int Prev(Lookup how, int t) const { return Read(how, t - g_.m1 + g_.r); }
  int Current(Lookup how, int t) const { return Read(how, t - g_.m + g_.r); }
  bool PrevReaches(int end) const { return std::abs(end - g_.c1) <= Reach; }
  bool CurrentReaches(int end) const { return std::abs(end - g_.c) <= Reach; }

  // The lines of a long pass whose runs can meet the visible cross lines. A run's end on an
  // edge line moves monotonically with the line (the edge is a line through Prev1's dab, its
  // cross offset truncated towards zero), so the lines where that end lies on the visible side
  // are one interval, found by halving; a run's end at a dab lies no further from the dab's centre than its least
  // extent allows (outside lines included), which either reaches the visible lines for every line or for
  // none. What is left out are lines whose runs lie wholly before or after the visible lines.
  LineRange Reaching(LineRange lines, LongRun kind) const {
    const StepGeometry& g = g_;
    int a = lines.down ? std::max(lines.last, lines.lo) : std::max(lines.first, lines.lo);
    int b = lines.down ? std::min(lines.first, lines.hi) : std::min(lines.last, lines.hi);
    const int lo = crossLo_, hi = crossHi_;
    const int least = outline_.LeastExtent();
    const auto fromEdge = [&](auto edge) { KeepWhere(a, b, [&](int t) { return edge(t) <= hi; }); };
    const auto toEdge = [&](auto edge) { KeepWhere(a, b, [&](int t) { return edge(t) >= lo; }); };
    const auto e1 = [&](int t) { return g.E1(t); };
    const auto e2 = [&](int t) { return g.E2(t); };
    // The dab ends: centre - extent - 1 (a run's far end) or centre + extent + 1 + Far (its
    // near end).
    const auto toDab = [&](int centre) {
      if (std::int64_t(centre) - least - 1 < lo) a = 1, b = 0;
    };
    const auto fromDab = [&](int centre) {
      if (std::int64_t(centre) + least + 1 + Far > hi) a = 1, b = 0;
    };
    switch (kind) {
      case LongRun::E1FromPrev:
        toDab(g.c1), fromEdge(e1);
        break;
      case LongRun::E2FromPrev:
        fromDab(g.c1), toEdge(e2);
        break;
      case LongRun::E1FromCurrent:
        toDab(g.c), fromEdge(e1);
        break;
      case LongRun::E2FromCurrent:
        fromDab(g.c), toEdge(e2);
        break;
      case LongRun::Band:
        fromEdge(e1), toEdge(e2);
        break;
    }
    return lines.Clip(a, b);
  }
  // Narrows [a, b] to the lines where `holds`, which changes at most once along them.
  template <class Holds>
  static void KeepWhere(int& a, int& b, Holds holds) {
    if (a > b) return;
    const bool atA = holds(a), atB = holds(b);
    if (atA && atB) return;
    if (!atA && !atB) {
      a = 1, b = 0;
      return;
    }
    // holds(low) == atA and holds(high) == atB, until they are neighbours.
    int low = a, high = b;
    while (high - low > 1) {
      const int middle = low + (high - low) / 2;
      (holds(middle) == atA ? low : high) = middle;
    }
    if (atA) {
      b = low;
    } else {
      a = high;
    }
  }

  // The exception reads the current dab's far end one line further on in part of the dab and
  // as outside it beyond that part (including its leading edge line).
  int LeftwardCurrentEnd(int t) const {
    const int m = g_.m, r = g_.r;
    if (t >= m + Far && t <= m + r + Far) return g_.c + Current(Lookup::Own, t) + 1 + Far;
    if (t >= m - r + 1 + Far && t <= m - 1 + Far) return g_.c + Current(Lookup::Own, t - Far) + 2 + Far;
    return g_.c + OutsideDab;
  }

  // A span on a main-axis line: a column in the x-major cases; in the y-major cases a row,
  // which gets no run at all at or below StripTop.
  // A run wholly before or after the visible cross lines paints nothing and is left out.
  [[gnu::always_inline]] void MainRun(int t, int from, int to) { MainRun(Axis(), t, from, to); }
  // What a main-axis run reads of the pass, copied by a pass where the runs' pixel stores cannot
  // reach it.
  struct MainAxis {
    int crossLo, crossHi, stripTop;
    bool xMajor;
  };
  MainAxis Axis() const { return {crossLo_, crossHi_, stripTop_, g_.xMajor}; }
  [[gnu::always_inline]] void MainRun(const MainAxis& a, int t, int from, int to) {
    if (to < a.crossLo || from > a.crossHi) return;
    if (a.xMajor) {
      runs_.Column(t, from, to);
    } else if (t < a.stripTop) {
      runs_.Row(from, to, t);
    }
  }
  Runs& runs_;
  const StepGeometry& g_;
  const DabOutline& outline_;
  int stripTop_;
  int mainLo_, mainHi_, crossLo_, crossHi_;  // the visible main-axis and cross-axis lines
  CapSpans capSpans_;
};

// How far from the box of a step's two points its runs can reach: the dab, the edge lines
// past it and the span ends the passes accept (EngineContractTest checks it).
inline int StepReach(int r) { return r + 160; }

// Whether all of a step's runs fall outside the lines `v` can paint, above StripTop: then no run
// can paint anything and only the step's kind is needed.
inline bool OutOfReach(const StepPoints& p, int size, const VisibleLines& v, int stripTop) {
  const int reach = StepReach((size - 1) / 2);
  const int rowHi = std::min(v.rowHi, stripTop - 1);
  return std::max(p.X, p.X1) + reach < v.columnLo || std::min(p.X, p.X1) - reach > v.columnHi ||
         std::max(p.Y, p.Y1) + reach < v.rowLo || std::min(p.Y, p.Y1) - reach > rowHi;
}

// The answer PrepareStep's kind gives, for a step that paints nothing here.
inline EngineResult ResultWithoutRuns(const StepPoints& p, int lowered) {
  const int dx = p.X - p.X1, dy = p.Y - p.Y1;
  const bool xMajor = std::abs(dx) > std::abs(dy);
  if (!xMajor && (dy == 0 || std::abs(dy) >= 4000)) return EngineResult::Done;
  return std::abs(xMajor ? dx : dy) <= lowered + 1 ? EngineResult::Done : EngineResult::StampDab;
}

// One step of either segment engine. Lines holds the engine's dab (Far: 0 odd, 1 even) and the
// lines of its waist, side and long-step passes; the parity test, the choice of passes and
// their order are common to both. An engine given a Size of the other parity paints nothing and
// leaves Size as it is.
template <class Lines, class Runs>
EngineResult SegmentEngine(Runs& runs, const StepPoints& points, std::int16_t& size, std::int16_t stripTop,
                           const DiscRow& row) {
  if ((size % 2 == 1) != (Lines::Far == 0)) return EngineResult::Done;
  if constexpr (requires { runs.Visible(); }) {
    // Most of the steps of a picture drawn far beyond the window: none of their lines is worked out.
    if (OutOfReach(points, size, runs.Visible(), stripTop)) {
      size = std::int16_t(size - 1);
      return ResultWithoutRuns(points, size);
    }
  }
  StepGeometry g;
  const DabOutline& outline = DabOutline::For(row, (size - 1) / 2);
  const StepKind kind = PrepareStep(g, Lines::Far, points, size, outline);
  if (kind == StepKind::Nothing) return EngineResult::Done;
  SegmentPasses<Runs, Lines::Far> paint(runs, g, outline, stripTop);
  if (kind == StepKind::Short) {
    if (!g.unitStep) {
      // The waist: J1 when the cross step is positive, J2 otherwise.
      if (g.CrossPositive()) {
        Lines::J1(paint, g);
      } else {
        Lines::J2(paint, g);
      }
    }
    paint.CapPass();
    if (!g.unitStep) Lines::Sides(paint, g);
    return EngineResult::Done;
  }
  Lines::Long(paint, g, LongRuns(g));
  return EngineResult::StampDab;
}

}  // namespace pelluma
