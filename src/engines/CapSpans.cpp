#include "engines/CapSpans.h"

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

}  // namespace

// Where the machine has wider vector instructions, the loops are built for them as well and the
// fastest is chosen when the program starts.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "sse4.2", "default")))
#endif
void WorkOutCapSpans(int far, bool forward, const int* own, const int* dab1, const int* dab2, const int* dab3,
                     const int* dab3Trailing, int kFirst, int kLast, const CapLine& l, CapSpans& spans) {
  if (far == 0 && forward) return AllCapSpans<0, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (far == 0) return AllCapSpans<0, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  if (forward) return AllCapSpans<1, true>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
  AllCapSpans<1, false>(own, dab1, dab2, dab3, dab3Trailing, kFirst, kLast, l, spans);
}

}  // namespace pelluma
