#include "engines/CapSpans.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "surface/VectorLevel.h"

#if PELLUMA_HAVE_AVX2_BUILD
#include <immintrin.h>
#endif

namespace pelluma {
namespace {

// The extents come in through arrays kept apart from the spans, so that the compiler may work
// on several lines at once.
template <int Far, bool Forward>
[[gnu::always_inline]] inline void AllCapSpans(const int* __restrict own, const int* __restrict dab1,
                                               const int* __restrict dab2, const int* __restrict dab3,
                                               const int* __restrict dab3Trailing, int kFirst, int kLast,
                                               const CapLine l, CapSpans& spans) {
  for (int k = kFirst; k <= kLast; ++k) {
    const CapLineSpans s = SpansOfCapLine<Far, Forward>(own[k], dab1[k], dab2[k], dab3[k], dab3Trailing[k], l);
    spans.leadFrom[std::size_t(k)] = s.leadFrom, spans.leadTo[std::size_t(k)] = s.leadTo;
    spans.trailFrom[std::size_t(k)] = s.trailFrom, spans.trailTo[std::size_t(k)] = s.trailTo;
    spans.flags[std::size_t(k)] = s.flags;
  }
}

// The loops are built twice, for the baseline and for AVX2, and the level the program chose
// at start (VectorLevel.h) picks one on every call.
constexpr bool HaveAvx2Build = PELLUMA_HAVE_AVX2_BUILD;

[[gnu::always_inline]] inline void CapSpansOfLines(int far, bool forward, const int* own, const int* dab1,
                                                   const int* dab2, const int* dab3, const int* dab3Trailing,
                                                   int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  if (far == 0 && forward) return AllCapSpans<0, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (far == 0) return AllCapSpans<0, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (forward) return AllCapSpans<1, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  AllCapSpans<1, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}

// What JoinPlainLines asks of a line's leading span against its row's pending span s: the span
// joins (update) or needs the caller (the result, 1 or 0).
[[gnu::always_inline]] inline int JoinPlainLine(PendingSpan& s, int f, int from, int to) {
  static_assert(CapLineSpans::Visible == 1 && CapLineSpans::Trailing == 2);
  const int visible = f & 1, trailing = f >> 1 & 1;
  const int span = from <= to, empty = s.from > s.to;
  const int joins = (from <= s.to + 1) & (to >= s.from - 1);
  const int update = visible & (trailing ^ 1) & span & (empty | joins);
  const int left = visible & (trailing | (span & (empty ^ 1) & (joins ^ 1)));
  const int newFrom = empty ? from : std::min(s.from, from), newTo = empty ? to : std::max(s.to, to);
  s.from = update ? newFrom : s.from;
  s.to = update ? newTo : s.to;
  return left;
}

// The span [spanFrom, spanTo] of a line that takes it (`take`, 1 or 0) joined into the pending
// span [from, to] where it overlaps or touches it, or (Touching) only where it touches it
// without overlapping; 1 where it neither starts nor joins it, and is left. `met`: 1 where it met
// a pending span.
template <bool Touching = false>
[[gnu::always_inline]] inline int JoinSpan(int& from, int& to, int take, int spanFrom, int spanTo, int& met) {
  const int span = take & (spanFrom <= spanTo), empty = from > to;
  const int joins =
      Touching ? (spanFrom == to + 1) | (spanTo == from - 1) : (spanFrom <= to + 1) & (spanTo >= from - 1);
  const int update = span & (empty | joins);
  const int newFrom = empty ? spanFrom : std::min(from, spanFrom), newTo = empty ? spanTo : std::max(to, spanTo);
  from = update ? newFrom : from;
  to = update ? newTo : to;
  met = span & (empty ^ 1);
  return span & (update ^ 1);
}

// The helpers on Lanes are always inlined, so no Lanes ever crosses a call: the baseline
// build's warning about the ABI of 32-byte vectors does not apply.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Line k's spans by SpansOfCapLine, which takes a missing line as OutsideDab.
template <int Far, bool Forward>
[[gnu::always_inline]] inline CapLineSpans SpansOfLine(const CapDabs& d, int k, const CapLine& l) {
  const auto e = [k](const int* lines) { return lines[k] == FarOutside ? OutsideDab : lines[k]; };
  return SpansOfCapLine<Far, Forward>(e(d.own), e(d.dab1), e(d.dab2), e(d.dab3), e(d.dab3Trailing), l);
}

// Several lines at once, in the machine's vector registers: the same rules as SpansOfCapLine
// and JoinSpan, with masks (all bits set: true) for their truth values. Eight lines to a
// vector with AVX2, four with SSE2.
using FourLanes = int __attribute__((vector_size(16)));
using EightLanes = int __attribute__((vector_size(32)));
template <int N>
using Lanes = std::conditional_t<N == 8, EightLanes, FourLanes>;
template <class V>
[[gnu::always_inline]] inline V Select(V mask, V yes, V no) {
  return (mask & yes) | (~mask & no);
}
template <class V>
[[gnu::always_inline]] inline V Min(V a, V b) {
  return Select<V>(a < b, a, b);
}
template <class V>
[[gnu::always_inline]] inline V Max(V a, V b) {
  return Select<V>(a > b, a, b);
}
template <class V>
[[gnu::always_inline]] inline V Load(const int* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <bool Touching, class V>
[[gnu::always_inline]] inline V JoinLanes(V& from, V& to, V take, V spanFrom, V spanTo, V& met) {
  const V span = take & (spanFrom <= spanTo), empty = from > to;
  V joins;
  if constexpr (Touching) {
    joins = (spanFrom == to + 1) | (spanTo == from - 1);
  } else {
    joins = (spanFrom <= to + 1) & (spanTo >= from - 1);
  }
  const V update = span & (empty | joins);
  met = span & ~empty;
  const V newFrom = Select<V>(empty, spanFrom, Min<V>(from, spanFrom));
  const V newTo = Select<V>(empty, spanTo, Max<V>(to, spanTo));
  from = Select<V>(update, newFrom, from);
  to = Select<V>(update, newTo, to);
  return span & ~update;
}

template <class V>
[[gnu::always_inline]] inline bool AnyLane(V v) {
  unsigned long long halves[sizeof v / 8];
  __builtin_memcpy(halves, &v, sizeof v);
  unsigned long long any = 0;
  for (const unsigned long long h : halves) any |= h;
  return any != 0;
}

// The pending spans of N rows, as (from, to) pairs, taken apart and put back.
template <int N>
[[gnu::always_inline]] inline void LoadPending(const PendingSpan* rows, Lanes<N>& from, Lanes<N>& to) {
  const Lanes<N> low = Load<Lanes<N>>(&rows[0].from), high = Load<Lanes<N>>(&rows[N / 2].from);
  if constexpr (N == 8) {
    from = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14);
    to = __builtin_shufflevector(low, high, 1, 3, 5, 7, 9, 11, 13, 15);
  } else {
    from = __builtin_shufflevector(low, high, 0, 2, 4, 6);
    to = __builtin_shufflevector(low, high, 1, 3, 5, 7);
  }
}
template <int N>
[[gnu::always_inline]] inline void StorePending(PendingSpan* rows, Lanes<N> from, Lanes<N> to) {
  Lanes<N> low, high;
  if constexpr (N == 8) {
    low = __builtin_shufflevector(from, to, 0, 8, 1, 9, 2, 10, 3, 11);
    high = __builtin_shufflevector(from, to, 4, 12, 5, 13, 6, 14, 7, 15);
  } else {
    low = __builtin_shufflevector(from, to, 0, 4, 1, 5);
    high = __builtin_shufflevector(from, to, 2, 6, 3, 7);
  }
  __builtin_memcpy(&rows[0].from, &low, sizeof low);
  __builtin_memcpy(&rows[N / 2].from, &high, sizeof high);
}

template <class V>
[[gnu::always_inline]] inline void Store(int* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// What the joins of touching spans count, lane by lane: the spans that met a pending span and
// joined it, and their pixels.
template <class V>
struct LaneTally {
  V met{}, pixels{};
};

// Touching: a span joins only where it touches the pending span without overlapping it, and
// a line left has its pending span as before the line; the unmarked lines' joins are counted.
template <int N, int Far, bool Forward, bool Touching = false>
[[gnu::always_inline]] inline Lanes<N> JoinLines(const CapDabs& d, int k, const CapLine& l, PendingSpan* rows,
                                                 CapSpans& spans, LaneTally<Lanes<N>>* tally = nullptr) {
  using V = Lanes<N>;
  const V e = Load<V>(d.own + k), e1 = Load<V>(d.dab1 + k), e2 = Load<V>(d.dab2 + k), e3 = Load<V>(d.dab3 + k),
          t3 = Load<V>(d.dab3Trailing + k);
  const V left = l.m - e, right = l.m + Far + e;
  const V visible = (right >= l.mainLo) & (left <= l.mainHi);
  // A line a dab misses holds FarOutside: its ends lie beyond every end of a line inside a
  // dab, as SpansOfCapLine's bounds for a missing line do.
  const V in1 = e1 != FarOutside;
  const V past1 = l.m1 + e1 + 1 + Far, before1 = l.m1 - e1 - 1;
  const V past2 = l.m2 + e2 + 1 + Far, before2 = l.m2 - e2 - 1;
  V leadFrom, leadTo, trailFrom, trailTo, trailing;
  if constexpr (Forward) {
    const V past3 = l.m3 + e3 + 1 + Far;
    const V trailBefore3 = l.m3 - t3 - 1;
    leadFrom = Max<V>(Max<V>(left, past1), Max<V>(past2, past3)), leadTo = right;
    trailFrom = left, trailTo = Min<V>(before1, Min<V>(before2, trailBefore3));
    trailing = in1 & (left <= before1);
  } else {
    const V before3 = l.m3 - e3 - 1;
    const V trailPast3 = l.m3 + t3 + 1 + Far;
    leadFrom = left, leadTo = Min<V>(Min<V>(right, before1), Min<V>(before2, before3));
    trailFrom = Max<V>(past1, Max<V>(past2, trailPast3)), trailTo = right;
    trailing = in1 & (right >= past1);
  }
  // The spans are kept for the lines the caller joins again.
  const std::size_t i = std::size_t(k);
  Store(&spans.leadFrom[i], leadFrom), Store(&spans.leadTo[i], leadTo);
  Store(&spans.trailFrom[i], trailFrom), Store(&spans.trailTo[i], trailTo);
  Store(&spans.flags[i], (visible & CapLineSpans::Visible) | (trailing & CapLineSpans::Trailing));
  V from, to;
  LoadPending<N>(rows, from, to);
  [[maybe_unused]] const V before = from, beforeTo = to;
  V leadMet, trailMet{};
  V leftLines = JoinLanes<Touching, V>(from, to, visible, leadFrom, leadTo, leadMet);
  // Most groups have no trailing span at all.
  const V trail = visible & trailing & ~leftLines;
  if (AnyLane(trail)) leftLines |= JoinLanes<Touching, V>(from, to, trail, trailFrom, trailTo, trailMet);
  if constexpr (Touching) {
    from = Select<V>(leftLines, before, from), to = Select<V>(leftLines, beforeTo, to);
    const V kept = ~leftLines;
    tally->met += (leadMet & kept & 1) + (trailMet & kept & 1);
    tally->pixels += (leadMet & kept & (leadTo - leadFrom + 1)) + (trailMet & kept & (trailTo - trailFrom + 1));
  }
  StorePending<N>(rows, from, to);
  return leftLines;
}

template <int N, int Far, bool Forward, bool Touching>
[[gnu::always_inline]] inline bool JoinAllCapLines(const CapDabs& dabs, int kFirst, int kLast, const CapLine l,
                                                   PendingSpan* rows, int* marks, CapSpans& spans, JoinTally* tally) {
  // The leading span as JoinPlainCapRows takes it, and then the trailing one where the leading
  // one needed nothing more: a line is left only where a span neither starts its row's pending
  // span nor joins it. Joining again what joined is no change where overlaps join, so the
  // caller may take such a line from its first span on; where only touching spans join, a
  // line left has its pending span as before it.
  // Where overlaps join, a line joined twice is as it was after the first time (what joined
  // lies within its pending span, and what was left meets the same span again), so the last
  // lines are done as one more group that ends at kLast; else one by one.
  static_assert(sizeof(PendingSpan) == 2 * sizeof(int));
  Lanes<N> any{};
  LaneTally<Lanes<N>> counted;
  const auto group = [&](int k) __attribute__((always_inline)) {
    const Lanes<N> left = JoinLines<N, Far, Forward, Touching>(dabs, k, l, rows + (k - kFirst), spans, &counted) & 1;
    __builtin_memcpy(marks + k, &left, sizeof left);
    any |= left;
  };
  int k = kFirst;
  for (; k + N - 1 <= kLast; k += N) group(k);
  if (!Touching && k <= kLast && kLast - kFirst + 1 >= N) group(kLast - N + 1), k = kLast + 1;
  int lanes[N], anyLeft = 0;
  __builtin_memcpy(lanes, &any, sizeof any);
  for (const int lane : lanes) anyLeft |= lane;
  if constexpr (Touching) {
    int met[N], pixels[N];
    __builtin_memcpy(met, &counted.met, sizeof met), __builtin_memcpy(pixels, &counted.pixels, sizeof pixels);
    for (int i = 0; i < N; ++i) tally->met += met[i], tally->pixels += pixels[i];
  }
  for (; k <= kLast; ++k) {
    const CapLineSpans s = SpansOfLine<Far, Forward>(dabs, k, l);
    const std::size_t i = std::size_t(k);
    spans.leadFrom[i] = s.leadFrom, spans.leadTo[i] = s.leadTo;
    spans.trailFrom[i] = s.trailFrom, spans.trailTo[i] = s.trailTo, spans.flags[i] = s.flags;
    PendingSpan& p = rows[k - kFirst];
    const PendingSpan before = p;
    const int visible = s.flags & CapLineSpans::Visible, trailing = s.flags >> 1 & 1;
    int leadMet, trailMet = 0;
    const int lead = JoinSpan<Touching>(p.from, p.to, visible, s.leadFrom, s.leadTo, leadMet);
    const int left =
        lead | JoinSpan<Touching>(p.from, p.to, visible & trailing & (lead ^ 1), s.trailFrom, s.trailTo, trailMet);
    if (Touching && left) p = before;
    if (Touching && !left) {
      tally->met += leadMet + trailMet;
      tally->pixels += leadMet * (s.leadTo - s.leadFrom + 1) + trailMet * (s.trailTo - s.trailFrom + 1);
    }
    marks[k] = left;
    anyLeft |= left;
  }
  return anyLeft != 0;
}

template <int N, bool Touching = false>
[[gnu::always_inline]] inline bool JoinCapLinesOf(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast,
                                                  const CapLine& l, PendingSpan* rows, CapLineMarks& rest,
                                                  CapSpans& spans, JoinTally* tally = nullptr) {
  int* const marks = rest.data();
  if (far == 0 && forward)
    return JoinAllCapLines<N, 0, true, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  if (far == 0) return JoinAllCapLines<N, 0, false, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  if (forward) return JoinAllCapLines<N, 1, true, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  return JoinAllCapLines<N, 1, false, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
}

[[gnu::always_inline]] inline bool JoinPlainLines(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast,
                                                  CapSpans::Marks& rest) {
  // Written without branches, and through arrays the compiler can keep apart, so that it may do
  // several lines at once.
  const int* __restrict flags = spans.flags.data();
  const int* __restrict leadFrom = spans.leadFrom.data();
  const int* __restrict leadTo = spans.leadTo.data();
  int* __restrict marks = rest.data();
  int any = 0;
  for (int k = kFirst; k <= kLast; ++k) {
    const int left = JoinPlainLine(rows[k - kFirst], flags[k], leadFrom[k], leadTo[k]);
    marks[k] = left;
    any |= left;
  }
  return any != 0;
}

void CapSpansBaseline(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                      const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  CapSpansOfLines(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}
PELLUMA_AVX2 void CapSpansAvx2(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                               const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  CapSpansOfLines(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}
bool JoinBaseline(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast, CapSpans::Marks& rest) {
  return JoinPlainLines(rows, spans, kFirst, kLast, rest);
}
PELLUMA_AVX2 bool JoinAvx2(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast, CapSpans::Marks& rest) {
  return JoinPlainLines(rows, spans, kFirst, kLast, rest);
}

template <bool Touching>
bool JoinCapLinesBaseline(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                          PendingSpan* rows, CapLineMarks& rest, CapSpans& spans, JoinTally* tally) {
  return JoinCapLinesOf<4, Touching>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, tally);
}
template <bool Touching>
PELLUMA_AVX2 bool JoinCapLinesAvx2(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                                   PendingSpan* rows, CapLineMarks& rest, CapSpans& spans, JoinTally* tally) {
  return JoinCapLinesOf<8, Touching>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, tally);
}

#if PELLUMA_HAVE_AVX2_BUILD
// GCC 12 takes the undefined lanes its headers start the whole-vector minimum and maximum from
// for uninitialised values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Sixteen lines to a vector with AVX-512, written with its own instructions: the compiler
// splits the generic vectors' comparisons of this width into single lanes wherever their truth
// values are combined. The rules are JoinLines's, with mask registers for the truth values.
[[gnu::always_inline]] PELLUMA_AVX512 inline __m512i Sixteen(int v) { return _mm512_set1_epi32(v); }
// The sum and difference of sixteen lanes each (__m512i's own + and - work on eight).
[[gnu::always_inline]] PELLUMA_AVX512 inline __m512i Plus(__m512i a, __m512i b) { return _mm512_add_epi32(a, b); }
[[gnu::always_inline]] PELLUMA_AVX512 inline __m512i Minus(__m512i a, __m512i b) { return _mm512_sub_epi32(a, b); }

// JoinLanes: the span [spanFrom, spanTo] of the lines in `take` joined into the pending spans.
template <bool Touching>
[[gnu::always_inline]] PELLUMA_AVX512 inline __mmask16 JoinSixteen(__m512i& from, __m512i& to, __mmask16 take,
                                                                   __m512i spanFrom, __m512i spanTo, __mmask16& met) {
  const __mmask16 span = _mm512_mask_cmple_epi32_mask(take, spanFrom, spanTo);
  const __mmask16 empty = _mm512_cmpgt_epi32_mask(from, to);
  const __m512i after = Plus(to, Sixteen(1)), ahead = Minus(from, Sixteen(1));
  const __mmask16 joins =
      Touching ? __mmask16(_mm512_cmpeq_epi32_mask(spanFrom, after) | _mm512_cmpeq_epi32_mask(spanTo, ahead))
               : _mm512_mask_cmpge_epi32_mask(_mm512_cmple_epi32_mask(spanFrom, after), spanTo, ahead);
  const __mmask16 update = span & (empty | joins);
  met = span & __mmask16(~empty);
  const __m512i newFrom = _mm512_mask_blend_epi32(empty, _mm512_min_epi32(from, spanFrom), spanFrom);
  const __m512i newTo = _mm512_mask_blend_epi32(empty, _mm512_max_epi32(to, spanTo), spanTo);
  from = _mm512_mask_blend_epi32(update, from, newFrom);
  to = _mm512_mask_blend_epi32(update, to, newTo);
  return span & __mmask16(~update);
}

// JoinLines for lines k .. k + 15, of which those in `fresh` are joined; met and pixels count
// the touching joins lane by lane.
template <int Far, bool Forward, bool Touching>
[[gnu::always_inline]] PELLUMA_AVX512 inline __mmask16 JoinSixteenLines(const CapDabs& d, int k, const CapLine& l,
                                                                        PendingSpan* rows, CapSpans& spans,
                                                                        __mmask16 fresh, __m512i& met,
                                                                        __m512i& pixels) {
  const auto load = [k](const int* lines) PELLUMA_AVX512 { return _mm512_loadu_si512(lines + k); };
  const __m512i e = load(d.own), e1 = load(d.dab1), e2 = load(d.dab2), e3 = load(d.dab3), t3 = load(d.dab3Trailing);
  const __m512i m = Sixteen(l.m), m1 = Sixteen(l.m1), m2 = Sixteen(l.m2), m3 = Sixteen(l.m3);
  const __m512i near = Sixteen(1 + Far), one = Sixteen(1);
  const __m512i left = Minus(m, e), right = Plus(Plus(m, Sixteen(Far)), e);
  const __mmask16 visible =
      _mm512_mask_cmple_epi32_mask(_mm512_cmpge_epi32_mask(right, Sixteen(l.mainLo)), left, Sixteen(l.mainHi));
  const __mmask16 in1 = _mm512_cmpneq_epi32_mask(e1, Sixteen(FarOutside));
  const __m512i past1 = Plus(Plus(m1, e1), near), before1 = Minus(Minus(m1, e1), one);
  const __m512i past2 = Plus(Plus(m2, e2), near), before2 = Minus(Minus(m2, e2), one);
  __m512i leadFrom, leadTo, trailFrom, trailTo;
  __mmask16 trailing;
  if constexpr (Forward) {
    const __m512i past3 = Plus(Plus(m3, e3), near), trailBefore3 = Minus(Minus(m3, t3), one);
    leadFrom = _mm512_max_epi32(_mm512_max_epi32(left, past1), _mm512_max_epi32(past2, past3)), leadTo = right;
    trailFrom = left, trailTo = _mm512_min_epi32(before1, _mm512_min_epi32(before2, trailBefore3));
    trailing = _mm512_mask_cmple_epi32_mask(in1, left, before1);
  } else {
    const __m512i before3 = Minus(Minus(m3, e3), one), trailPast3 = Plus(Plus(m3, t3), near);
    leadFrom = left, leadTo = _mm512_min_epi32(_mm512_min_epi32(right, before1), _mm512_min_epi32(before2, before3));
    trailFrom = _mm512_max_epi32(past1, _mm512_max_epi32(past2, trailPast3)), trailTo = right;
    trailing = _mm512_mask_cmpge_epi32_mask(in1, right, past1);
  }
  const std::size_t i = std::size_t(k);
  _mm512_storeu_si512(&spans.leadFrom[i], leadFrom), _mm512_storeu_si512(&spans.leadTo[i], leadTo);
  _mm512_storeu_si512(&spans.trailFrom[i], trailFrom), _mm512_storeu_si512(&spans.trailTo[i], trailTo);
  _mm512_storeu_si512(&spans.flags[i], _mm512_maskz_mov_epi32(visible, Sixteen(CapLineSpans::Visible)) |
                                           _mm512_maskz_mov_epi32(trailing, Sixteen(CapLineSpans::Trailing)));
  // The pending spans of the sixteen rows, as (from, to) pairs, taken apart and put back.
  const __m512i low = _mm512_loadu_si512(&rows[0].from), high = _mm512_loadu_si512(&rows[8].from);
  const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  __m512i from = _mm512_permutex2var_epi32(low, evens, high),
          to = _mm512_permutex2var_epi32(low, Plus(evens, one), high);
  const __m512i before = from, beforeTo = to;
  const __mmask16 joined = visible & fresh;
  __mmask16 leadMet, trailMet = 0;
  __mmask16 leftLines = JoinSixteen<Touching>(from, to, joined, leadFrom, leadTo, leadMet);
  // Most groups have no trailing span at all.
  if (const __mmask16 trail = joined & trailing & __mmask16(~leftLines))
    leftLines |= JoinSixteen<Touching>(from, to, trail, trailFrom, trailTo, trailMet);
  if constexpr (Touching) {
    from = _mm512_mask_blend_epi32(leftLines, from, before), to = _mm512_mask_blend_epi32(leftLines, to, beforeTo);
    const __mmask16 kept = __mmask16(~leftLines);
    const auto count = [&](__mmask16 lanes, __m512i spanFrom, __m512i spanTo) PELLUMA_AVX512 {
      met = _mm512_mask_add_epi32(met, lanes, met, one);
      pixels = _mm512_mask_add_epi32(pixels, lanes, pixels, Plus(Minus(spanTo, spanFrom), one));
    };
    count(leadMet & kept, leadFrom, leadTo), count(trailMet & kept, trailFrom, trailTo);
  }
  const __m512i pairs = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  _mm512_storeu_si512(&rows[0].from, _mm512_permutex2var_epi32(from, pairs, to));
  _mm512_storeu_si512(&rows[8].from, _mm512_permutex2var_epi32(from, Plus(pairs, Sixteen(8)), to));
  return leftLines;
}

// JoinAllCapLines with sixteen lines to a vector. The last group ends at kLast; where only
// touching spans join, it joins only the lines no group before it did.
template <int Far, bool Forward, bool Touching>
PELLUMA_AVX512 bool JoinAllCapLinesAvx512(const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                                          PendingSpan* rows, int* marks, CapSpans& spans, JoinTally* tally) {
  __mmask16 any = 0;
  __m512i met = Sixteen(0), pixels = Sixteen(0);
  const auto group = [&](int k, __mmask16 fresh) PELLUMA_AVX512 __attribute__((always_inline)) {
    const __mmask16 left =
        JoinSixteenLines<Far, Forward, Touching>(dabs, k, l, rows + (k - kFirst), spans, fresh, met, pixels);
    _mm512_mask_storeu_epi32(marks + k, fresh, _mm512_maskz_mov_epi32(left, Sixteen(1)));
    any |= left;
  };
  int k = kFirst;
  for (; k + 15 <= kLast; k += 16) group(k, 0xFFFF);
  if (k <= kLast) group(kLast - 15, Touching ? __mmask16(0xFFFFu << (k - (kLast - 15))) : __mmask16(0xFFFF));
  if constexpr (Touching) {
    int lanes[16], lanePixels[16];
    _mm512_storeu_si512(lanes, met), _mm512_storeu_si512(lanePixels, pixels);
    for (int i = 0; i < 16; ++i) tally->met += lanes[i], tally->pixels += lanePixels[i];
  }
  return any != 0;
}

template <bool Touching>
PELLUMA_AVX512 bool JoinCapLinesAvx512(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast,
                                       const CapLine& l, PendingSpan* rows, int* marks, CapSpans& spans,
                                       JoinTally* tally) {
  if (far == 0 && forward)
    return JoinAllCapLinesAvx512<0, true, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  if (far == 0) return JoinAllCapLinesAvx512<0, false, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  if (forward) return JoinAllCapLinesAvx512<1, true, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
  return JoinAllCapLinesAvx512<1, false, Touching>(dabs, kFirst, kLast, l, rows, marks, spans, tally);
}
#endif

bool UseAvx2() { return HaveAvx2Build && VectorsReach(VectorLevel::Avx2); }

}  // namespace

void WorkOutCapSpans(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                     const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  if (UseAvx2()) return CapSpansAvx2(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  CapSpansBaseline(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}

namespace {

// Lines kFirst .. kLast by either rule (JoinCapLines or JoinTouchingCapLines), at the level the
// program chose: sixteen lines to a vector where there are that many, else eight, else four.
template <bool Touching>
bool JoinCapLinesBy(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                    PendingSpan* rows, CapLineMarks& rest, CapSpans& spans, JoinTally* tally) {
#if PELLUMA_HAVE_AVX2_BUILD
  if (kLast - kFirst >= 15 && VectorsReach(VectorLevel::Avx512))
    return JoinCapLinesAvx512<Touching>(far, forward, dabs, kFirst, kLast, l, rows, rest.data(), spans, tally);
#endif
  if (UseAvx2()) return JoinCapLinesAvx2<Touching>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, tally);
  return JoinCapLinesBaseline<Touching>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, tally);
}

}  // namespace

bool JoinCapLines(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                  PendingSpan* rows, CapLineMarks& rest, CapSpans& spans) {
  return JoinCapLinesBy<false>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, nullptr);
}

bool JoinTouchingCapLines(int far, bool forward, const CapDabs& dabs, int kFirst, int kLast, const CapLine& l,
                          PendingSpan* rows, CapLineMarks& rest, CapSpans& spans, JoinTally& tally) {
  return JoinCapLinesBy<true>(far, forward, dabs, kFirst, kLast, l, rows, rest, spans, &tally);
}

CapLineSpans CapSpansOfLine(int far, bool forward, const CapDabs& d, int k, const CapLine& l) {
  if (far == 0 && forward) return SpansOfLine<0, true>(d, k, l);
  if (far == 0) return SpansOfLine<0, false>(d, k, l);
  if (forward) return SpansOfLine<1, true>(d, k, l);
  return SpansOfLine<1, false>(d, k, l);
}

bool JoinPlainCapRows(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast, CapSpans::Marks& rest) {
  if (UseAvx2()) return JoinAvx2(rows, spans, kFirst, kLast, rest);
  return JoinBaseline(rows, spans, kFirst, kLast, rest);
}

}  // namespace pelluma
