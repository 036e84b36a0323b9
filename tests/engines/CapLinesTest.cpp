// The cap pass's lines joined into their rows all at once (JoinCapLines, several lines to a
// vector) against the plain rule: each line's spans from SpansOfCapLine joined one by one, a
// span that neither starts nor joins its row's pending span filling that span first.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engines/CapSpans.h"
#include "surface/VectorLevel.h"

namespace pelluma::test {
namespace {

struct Fill {
  int row, from, to;
  bool operator==(const Fill&) const = default;
};

// A row's span joined as the merged opaque runs join it.
void Join(PendingSpan& s, int row, int from, int to, std::vector<Fill>& fills) {
  if (from > to) return;
  if (s.from > s.to) {
    s = {from, to};
  } else if (from > s.to + 1 || to < s.from - 1) {
    fills.push_back({row, s.from, s.to});
    s = {from, to};
  } else {
    s = {std::min(s.from, from), std::max(s.to, to)};
  }
}

void JoinLine(const CapLineSpans& s, PendingSpan& row, int k, std::vector<Fill>& fills) {
  if (!(s.flags & CapLineSpans::Visible)) return;
  Join(row, k, s.leadFrom, s.leadTo, fills);
  if (s.flags & CapLineSpans::Trailing) Join(row, k, s.trailFrom, s.trailTo, fills);
}

TEST(CapLines, JoinedAllAtOnceAsLineByLineAtEveryVectorLevel) {
  std::mt19937 random(253);
  std::uniform_int_distribution<int> extent(-1, 127), centre(-150, 150), pick(0, 5), span(-400, 400);
  constexpr int Lines = CapSpans::Lines;
  for (const VectorLevel level : {VectorLevel::Sse2, VectorLevel::Avx2, VectorLevel::Avx512}) {
    if (int(level) > int(MachineVectorLevel())) continue;
    const VectorLevel was = UseVectorLevel(level);
    for (int i = 0; i < 4000; ++i) {
      // Extents: the current dab's on every line, the earlier dabs' missing some lines or all.
      std::vector<int> dabs[5];
      for (std::size_t i = 0; i < 5; ++i) {
        dabs[i].resize(Lines + 8);
        const bool missing = i > 0 && pick(random) == 0;
        for (int& e : dabs[i]) {
          const int v = extent(random);
          e = i == 0 ? std::max(v, 0) : (missing || v < 0 ? FarOutside : v);
        }
      }
      const CapDabs d{dabs[0].data(), dabs[1].data(), dabs[2].data(), dabs[3].data(), dabs[4].data()};
      const CapLine line{centre(random),
                         centre(random),
                         pick(random) == 0 ? NoPoint : centre(random),
                         centre(random),
                         pick(random) == 0 ? centre(random) : -1000,
                         pick(random) == 0 ? centre(random) : 1000};
      const int far = pick(random) % 2;
      const bool forward = pick(random) % 2 == 0;
      std::uniform_int_distribution<int> first(0, Lines - 1);
      const int kFirst = first(random);
      const int kLast = std::min(Lines - 1, kFirst + (pick(random) == 0 ? pick(random) : first(random)));
      std::vector<PendingSpan> start(Lines);
      for (PendingSpan& s : start) {
        if (pick(random) == 0) continue;  // empty
        const int a = span(random), b = span(random);
        s = {std::min(a, b), std::max(a, b)};
      }

      std::vector<PendingSpan> plain = start, fast = start;
      std::vector<Fill> plainFills, fastFills;
      for (int k = kFirst; k <= kLast; ++k)
        JoinLine(CapSpansOfLine(far, forward, d, k, line), plain[std::size_t(k)], k, plainFills);
      CapLineMarks marks;
      CapSpans spans;
      const auto kept = [&](int k) {
        const std::size_t j = std::size_t(k);
        return CapLineSpans{spans.leadFrom[j], spans.leadTo[j], spans.trailFrom[j], spans.trailTo[j], spans.flags[j]};
      };
      if (JoinCapLines(far, forward, d, kFirst, kLast, line, fast.data() + kFirst, marks, spans))
        ForEachMarkedLine(marks, kFirst, kLast, [&](int k) { JoinLine(kept(k), fast[std::size_t(k)], k, fastFills); });
      // The kept spans are the rule's wherever they count: on every visible line, and the
      // trailing span where there is one.
      for (int k = kFirst; k <= kLast; ++k) {
        const CapLineSpans want = CapSpansOfLine(far, forward, d, k, line), got = kept(k);
        ASSERT_EQ(got.flags, want.flags) << "case " << i << " line " << k;
        if (!(want.flags & CapLineSpans::Visible)) continue;
        ASSERT_EQ(got.leadFrom, want.leadFrom) << "case " << i << " line " << k;
        ASSERT_EQ(got.leadTo, want.leadTo) << "case " << i << " line " << k;
        if (!(want.flags & CapLineSpans::Trailing)) continue;
        ASSERT_EQ(got.trailFrom, want.trailFrom) << "case " << i << " line " << k;
        ASSERT_EQ(got.trailTo, want.trailTo) << "case " << i << " line " << k;
      }
      ASSERT_EQ(fastFills, plainFills) << "level " << int(level) << " case " << i;
      for (int k = 0; k < Lines; ++k) {
        ASSERT_EQ(fast[std::size_t(k)].from, plain[std::size_t(k)].from) << "case " << i << " line " << k;
        ASSERT_EQ(fast[std::size_t(k)].to, plain[std::size_t(k)].to) << "case " << i << " line " << k;
      }
    }
    UseVectorLevel(was);
  }
}

}  // namespace
}  // namespace pelluma::test
