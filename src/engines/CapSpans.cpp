#include "engines/CapSpans.h"

#include <algorithm>

#include "surface/VectorLevel.h"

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
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELLUMA_AVX2 __attribute__((target("avx2")))
constexpr bool HaveAvx2Build = true;
#else
#define PELLUMA_AVX2
constexpr bool HaveAvx2Build = false;
#endif

[[gnu::always_inline]] inline void CapSpansOfLines(int far, bool forward, const int* own, const int* dab1,
                                                   const int* dab2, const int* dab3, const int* dab3Trailing,
                                                   int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  if (far == 0 && forward) return AllCapSpans<0, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (far == 0) return AllCapSpans<0, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (forward) return AllCapSpans<1, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  AllCapSpans<1, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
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
    PendingSpan& s = rows[k - kFirst];
    const int f = flags[k], from = leadFrom[k], to = leadTo[k];
    static_assert(CapLineSpans::Visible == 1 && CapLineSpans::Trailing == 2);
    const int visible = f & 1, trailing = f >> 1 & 1;
    const int span = from <= to, empty = s.from > s.to;
    const int joins = (from <= s.to + 1) & (to >= s.from - 1);
    const int update = visible & (trailing ^ 1) & span & (empty | joins);
    const int left = visible & (trailing | (span & (empty ^ 1) & (joins ^ 1)));
    const int newFrom = empty ? from : std::min(s.from, from), newTo = empty ? to : std::max(s.to, to);
    s.from = update ? newFrom : s.from;
    s.to = update ? newTo : s.to;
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

bool UseAvx2() { return HaveAvx2Build && ActiveVectorLevel() == VectorLevel::Avx2; }

}  // namespace

void WorkOutCapSpans(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                     const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  if (UseAvx2()) return CapSpansAvx2(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  CapSpansBaseline(far, forward, own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}

bool JoinPlainCapRows(PendingSpan* rows, const CapSpans& spans, int kFirst, int kLast, CapSpans::Marks& rest) {
  if (UseAvx2()) return JoinAvx2(rows, spans, kFirst, kLast, rest);
  return JoinBaseline(rows, spans, kFirst, kLast, rest);
}

}  // namespace pelluma
