// The cap pass's lines joined into their rows all at once (JoinCapLines and
// JoinTouchingCapLines, several lines to a vector) against the plain rule: each line's spans
// from SpansOfCapLine joined one by one, a span that neither starts nor joins its row's pending
// span filling that span first.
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

// A row's span joined as the merged opaque runs join it (overlapping or touching), or as the
// mixing ones do (touching only), counting the spans that met a pending span and the pixels of
// those that joined it.
void Join(PendingSpan& s, int row, int from, int to, bool touching, std::vector<Fill>& fills, JoinTally& tally) {
  if (from > to) return;
  if (s.from > s.to) {
    s = {from, to};
    return;
  }
  ++tally.met;
  const bool joins = touching ? from == s.to + 1 || to == s.from - 1 : from <= s.to + 1 && to >= s.from - 1;
  if (!joins) {
    fills.push_back({row, s.from, s.to});
    s = {from, to};
  } else {
    tally.pixels += to - from + 1;
    s = {std::min(s.from, from), std::max(s.to, to)};
  }
}

void JoinLine(const CapLineSpans& s, PendingSpan& row, int k, bool touching, std::vector<Fill>& fills,
              JoinTally& tally) {
  if (!(s.flags & CapLineSpans::Visible)) return;
  Join(row, k, s.leadFrom, s.leadTo, touching, fills, tally);
  if (s.flags & CapLineSpans::Trailing) Join(row, k, s.trailFrom, s.trailTo, touching, fills, tally);
}

TEST(CapLines, JoinedAllAtOnceAsLineByLineByBothRulesAtEveryVectorLevel) {
  std::mt19937 random(253);
  std::uniform_int_distribution<int> extent(-1, 127), centre(-150, 150), pick(0, 5), span(-400, 400);
  constexpr int Lines = CapSpans::Lines;
  int touchingJoined = 0, touchingLeft = 0;  // cases where touching spans joined, and where some were left
  for (const VectorLevel level : {VectorLevel::Sse2, VectorLevel::Avx2, VectorLevel::Avx512}) {
    if (int(level) > int(MachineVectorLevel())) continue;
    const VectorLevel was = UseVectorLevel(level);
    for (int i = 0; i < 8000; ++i) {
      const bool touching = i % 2 == 1;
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
      for (int k = 0; k < Lines; ++k) {
        PendingSpan& s = start[std::size_t(k)];
        if (pick(random) == 0) continue;  // empty
        const int a = span(random), b = span(random);
        s = {std::min(a, b), std::max(a, b)};
        // Touching spans join only where a pending span ends right before or after the line's
        // spans, as a stroke's steps lay them.
        if (!touching || pick(random) < 2) continue;
        const CapLineSpans here = CapSpansOfLine(far, forward, d, k, line);
        const int length = pick(random) * 7;
        s = pick(random) % 2 == 0 ? PendingSpan{here.leadTo + 1, here.leadTo + 1 + length}
                                  : PendingSpan{here.leadFrom - 1 - length, here.leadFrom - 1};
      }

      std::vector<PendingSpan> plain = start, fast = start;
      std::vector<Fill> plainFills, fastFills;
      JoinTally plainTally, fastTally;
      for (int k = kFirst; k <= kLast; ++k)
        JoinLine(CapSpansOfLine(far, forward, d, k, line), plain[std::size_t(k)], k, touching, plainFills, plainTally);
      CapLineMarks marks;
      CapSpans spans;
      const auto kept = [&](int k) {
        const std::size_t j = std::size_t(k);
        return CapLineSpans{spans.leadFrom[j], spans.leadTo[j], spans.trailFrom[j], spans.trailTo[j], spans.flags[j]};
      };
      const bool anyLeft = touching
                               ? JoinTouchingCapLines(far, forward, d, kFirst, kLast, line, fast.data() + kFirst, marks,
                                                      spans, fastTally)
                               : JoinCapLines(far, forward, d, kFirst, kLast, line, fast.data() + kFirst, marks, spans);
      if (anyLeft)
        ForEachMarkedLine(marks, kFirst, kLast,
                          [&](int k) { JoinLine(kept(k), fast[std::size_t(k)], k, touching, fastFills, fastTally); });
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
      if (touching) {
        touchingJoined += plainTally.pixels > 0, touchingLeft += anyLeft;
        ASSERT_EQ(fastTally.met, plainTally.met) << "level " << int(level) << " case " << i;
        ASSERT_EQ(fastTally.pixels, plainTally.pixels) << "level " << int(level) << " case " << i;
      }
      for (int k = 0; k < Lines; ++k) {
        ASSERT_EQ(fast[std::size_t(k)].from, plain[std::size_t(k)].from) << "case " << i << " line " << k;
        ASSERT_EQ(fast[std::size_t(k)].to, plain[std::size_t(k)].to) << "case " << i << " line " << k;
      }
    }
    UseVectorLevel(was);
  }
  EXPECT_GT(touchingJoined, 1000);
  EXPECT_GT(touchingLeft, 1000);
}

}  // namespace
}  // namespace pelluma::test
