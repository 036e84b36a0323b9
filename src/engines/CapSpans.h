// The cap pass's spans: on every cross line of the current dab, what is left of its extent
// after the dabs at the three earlier points. One rule, used line by line for small dabs and
// for all lines at once (several lines per instruction) for big ones.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "engines/DiscRow.h"

namespace pelluma {

// What every line's spans are worked out from, besides the dabs' extents on the line.
struct CapLine {
  int m, m1, m2, m3;   // the main-axis centres of the current dab and of the three earlier ones
  int mainLo, mainHi;  // the main-axis lines that can take paint
};

// One line's spans: a leading one (empty when the earlier dabs cover the whole line) and, where
// the current dab reaches behind Prev1's, a trailing one.
struct CapLineSpans {
  static constexpr int Visible = 1, Trailing = 2;
  int leadFrom, leadTo, trailFrom, trailTo;
  int flags;  // Visible: the line's spans can take paint; Trailing: the trailing span is there
};

// The spans of a line on which the current dab has extent e and the earlier dabs e1 .. e3
// (OutsideDab where they miss it); t3 is Prev3's extent as the trailing span sees it. Forward:
// the main step is positive. Written without branches, so that the loop over all lines can do
// several at once.
template <int Far, bool Forward>
[[gnu::always_inline]] inline CapLineSpans SpansOfCapLine(int e, int e1, int e2, int e3, int t3, const CapLine& l) {
  constexpr int Never = INT_MIN / 2;  // a bound no span reaches, for a dab that misses the line
  const int left = l.m - e, right = l.m + Far + e;
  // Every span of the line lies within the current dab's extent on it.
  const int visible = (right >= l.mainLo) & (left <= l.mainHi);
  const int past1 = e1 != OutsideDab ? l.m1 + e1 + 1 + Far : Never;
  const int past2 = e2 != OutsideDab ? l.m2 + e2 + 1 + Far : Never;
  const int past3 = e3 != OutsideDab ? l.m3 + e3 + 1 + Far : Never;
  const int trailPast3 = t3 != OutsideDab ? l.m3 + t3 + 1 + Far : Never;
  const int before1 = e1 != OutsideDab ? l.m1 - e1 - 1 : -Never;
  const int before2 = e2 != OutsideDab ? l.m2 - e2 - 1 : -Never;
  const int before3 = e3 != OutsideDab ? l.m3 - e3 - 1 : -Never;
  const int trailBefore3 = t3 != OutsideDab ? l.m3 - t3 - 1 : -Never;
  CapLineSpans s;
  int trailing;
  if constexpr (Forward) {
    s.leadFrom = std::max(std::max(left, past1), std::max(past2, past3));
    s.leadTo = right;
    s.trailFrom = left;
    s.trailTo = std::min(before1, std::min(before2, trailBefore3));
    trailing = (e1 != OutsideDab) & (left <= before1);
  } else {
    s.leadFrom = left;
    s.leadTo = std::min(std::min(right, before1), std::min(before2, before3));
    s.trailFrom = std::max(past1, std::max(past2, trailPast3));
    s.trailTo = right;
    trailing = (e1 != OutsideDab) & (right >= past1);
  }
  s.flags = visible * CapLineSpans::Visible | trailing * CapLineSpans::Trailing;
  return s;
}

// The spans of all lines of a dab, kept apart per bound.
struct CapSpans {
  static constexpr int Lines = 2 * 127 + 2;
  std::array<int, Lines> leadFrom, leadTo, trailFrom, trailTo, flags;
  using Marks = std::array<int, Lines>;
};

// The extents a cap pass reads on its lines: the current dab's (`own`, the odd dab for far 0,
// the even one for far 1) and the earlier dabs' (FarOutside on the lines they miss), each
// indexed by the current dab's line.
struct CapDabs {
  const int *own, *dab1, *dab2, *dab3, *dab3Trailing;
};

// Line k's spans, as the loops over all lines work them out (the plain rule, for the tests).
CapLineSpans CapSpansOfLine(int far, bool forward, const CapDabs& dabs, int k, const CapLine& l);

// Lines a joining pass leaves to its caller, one int per line (nonzero: left), with room to
// read them eight at a time.
using CapLineMarks = std::array<int, CapSpans::Lines + 8>;

// Calls f(k) for every marked line k in kFirst .. kLast, in order, passing eight unmarked lines
// at a time.
template <class F>
void ForEachMarkedLine(const CapLineMarks& marks, int kFirst, int kLast, F&& f) {
  for (int k = kFirst; k <= kLast; k += 8) {
    unsigned long long eight[4];
    __builtin_memcpy(eight, marks.data() + k, sizeof eight);
    if ((eight[0] | eight[1] | eight[2] | eight[3]) == 0) continue;
    for (int i = k; i <= std::min(k + 7, kLast); ++i)
      if (marks[std::size_t(i)]) f(i);
  }
}

// A line's pending span in the merged opaque runs.
struct PendingSpan {
  int from = 1, to = 0;  // empty while from > to
};

// Joins the leading spans of lines kFirst .. kLast into the pending spans of their rows
// (`rows`, the pending span of line kFirst's row first) wherever that is all a line asks: it has
// no trailing span, and its leading span is empty, starts an empty pending span, or overlaps or
// touches it. The other lines are marked in `rest` (indexed by line) and left to the caller;
// the result says whether there are any. Built for the widest vector instructions there are.
bool JoinPlainCapRows(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast, CapSpans::Marks& rest);

// The cap spans of lines kFirst .. kLast worked out and joined into the pending spans of their
// rows at once, the leading span and then the trailing one, the spans kept in `spans`. A line
// with a span that neither starts nor joins its row's pending span is marked in `rest`, its
// pending span holding the spans before that one: the caller joins its spans again from the
// first, which leaves what joined as it is. The result says whether any line is marked.
bool JoinCapLines(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                  PendingSpan* rows, CapLineMarks& rest, CapSpans& spans);

// What JoinTouchingCapLines's joins met: the spans that met a pending span and joined it, and
// their pixels.
struct JoinTally {
  int met = 0;
  std::int64_t pixels = 0;
};

// The same where a span joins its row's pending span only by touching it without overlapping
// it (a paint applied twice to a pixel gives another pixel): a marked line's pending span is as
// it was before the line, and the caller joins all its spans. The joins of the other lines are
// added to `tally`.
bool JoinTouchingCapLines(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                          PendingSpan* rows, CapLineMarks& rest, CapSpans& spans, JoinTally& tally);

// Lines kFirst .. kLast of the current dab, whose extents are in `own` (the odd dab for far 0,
// the even one for far 1), after the earlier dabs' extents dab1 .. dab3 and dab3Trailing
// (outside on the lines they miss); forward: the main step is positive. Built for the widest
// vector instructions the machine has.
void WorkOutCapSpans(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                     const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans);

}  // namespace pelluma
