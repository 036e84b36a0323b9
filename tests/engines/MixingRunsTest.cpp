// The pixel operations of the two paint families: the mixing runs' rule on single pixels, and the
// fast column and row runs checked against plain per-pixel runs.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

namespace pelluma::test {
namespace {

Colour MixedOver(Colour canvas, std::uint8_t dilution, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  PixelArray pixels(4, 4);
  DrawingSurface surface(pixels);
  surface.SetPixel(1, 1, canvas);
  MixingRuns(surface, {dilution, red, green, blue}, 4).Row(1, 1, 1);
  return surface.GetPixel(1, 1);
}

TEST(MixingRuns, WeighCanvasAgainstPaintAndRoundDown) {
  struct Case {
    Colour canvas;
    std::uint8_t dilution, red, green, blue;
    Colour mixed;
  };
  const Case cases[] = {
      {Rgb(200, 100, 0), 8, 0, 0, 255, Rgb(100, 50, 127)},   // the truncated mean
      {Rgb(0, 0, 0), 1, 255, 255, 255, Rgb(226, 226, 226)},  // 2040 div 9
      {Rgb(0, 0, 0), 255, 255, 255, 255, Rgb(7, 7, 7)},      // 2040 div 263
      {Rgb(254, 1, 77), 1, 255, 0, 77, Rgb(254, 0, 77)},     // stops one short from below
      {Rgb(254, 1, 77), 255, 255, 0, 77, Rgb(254, 0, 77)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixedOver(c.canvas, c.dilution, c.red, c.green, c.blue), c.mixed) << int(c.dilution);
}

TEST(MixingRuns, RepeatedMixingApproachesThePaint) {
  for (int dilution = 1; dilution <= 255; ++dilution) {
    // Equal channels stay; 254 under 255 never reaches 255; 1 under 0 reaches 0.
    EXPECT_EQ(MixedOver(Rgb(254, 1, 90), std::uint8_t(dilution), 255, 0, 90), Rgb(254, 0, 90)) << dilution;
  }
}

TEST(MixingRuns, OutsideTheClientAreaNothingChanges) {
  PixelArray pixels(4, 4);
  DrawingSurface surface(pixels);
  pixels.TakeDirty();
  {
    MixingRuns runs(surface, {8, 0, 0, 0}, 4);
    runs.Row(-1, -1, 2);
    runs.Row(4, 4, 0);
    runs.Column(0, 4, 4);
  }
  EXPECT_TRUE(pixels.TakeDirty().Empty());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.GetPixel(x, y), White);
}

TEST(MixTable, EqualsTheMixRuleForEveryCanvasColourOfEveryPaint) {
  for (int dilution = 0; dilution <= 255; dilution += 3)
    for (const int paint : {0, 1, 127, 254, 255}) {
      const MixPaint p{std::uint8_t(dilution), std::uint8_t(paint), std::uint8_t(255 - paint), std::uint8_t(paint / 2)};
      const MixTable table(p);
      for (unsigned c = 0; c < 256; ++c) {
        const Colour canvas = Rgb(std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c * 7));
        const Colour expected = Rgb(std::uint8_t((dilution * c + 8 * p.Red) / (dilution + 8)),
                                    std::uint8_t((dilution * (255 - c) + 8 * p.Green) / (dilution + 8)),
                                    std::uint8_t((dilution * std::uint8_t(c * 7) + 8 * p.Blue) / (dilution + 8)));
        ASSERT_EQ(PixelArray::FromWord(table.Mix(PixelArray::ToWord(canvas))), expected) << dilution << " " << c;
      }
    }
}

// The table holds the plain rule for every dilution, paint and canvas value.
TEST(MixTable, EqualsTheMixRuleForEveryDilutionPaintAndCanvasValue) {
  for (unsigned dilution = 0; dilution <= 255; ++dilution)
    for (unsigned paint = 0; paint <= 255; ++paint) {
      const MixTable table({std::uint8_t(dilution), std::uint8_t(paint), std::uint8_t(paint), std::uint8_t(paint)});
      for (unsigned c = 0; c < 256; ++c) {
        const PixelArray::Word mixed = table.Mix(c | c << 8 | c << 16);
        const unsigned rule = MixChannel(dilution, c, paint);
        ASSERT_EQ(mixed, PixelArray::Opaque | rule | rule << 8 | rule << 16) << dilution << " " << paint << " " << c;
      }
    }
}

// Every form along rows (the SSE2 one, and the AVX2 and AVX-512 ones where the machine has them) must give
// the table's words for every dilution, paint and canvas value: each row holds every value of
// every channel, and its length leaves a tail.
TEST(MixTable, RunsMixEveryCanvasValueOfEveryPaintAsThePixelRuleDoes) {
  using Form = void (MixTable::*)(PixelArray::Word*, PixelArray::Word*) const;
  std::vector<std::pair<const char*, Form>> forms{{"SSE2", &MixTable::MixRunSse2}, {"chosen", &MixTable::MixRun}};
  if (MachineVectorLevel() >= VectorLevel::Avx2) forms.emplace_back("AVX2", &MixTable::MixRunAvx2);
  if (MachineVectorLevel() >= VectorLevel::Avx512) forms.emplace_back("AVX-512", &MixTable::MixRunAvx512);
  std::vector<PixelArray::Word> row(263), expected(263);
  for (const auto& [name, form] : forms)
    for (int dilution = 0; dilution <= 255; ++dilution)
      for (int paint = 0; paint <= 255; ++paint) {
        const MixTable table(
            {std::uint8_t(dilution), std::uint8_t(paint), std::uint8_t(255 - paint), std::uint8_t(paint * 3)});
        for (std::size_t c = 0; c < row.size(); ++c) {
          row[c] = PixelArray::ToWord(Rgb(std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c * 7)));
          expected[c] = table.Mix(row[c]);
        }
        // A whole row, and a short one that only the tail loop paints.
        (table.*form)(row.data(), row.data() + row.size());
        (table.*form)(row.data() + 1, row.data() + 6);
        for (std::size_t c = 1; c < 6; ++c) expected[c] = table.Mix(expected[c]);
        ASSERT_EQ(row, expected) << name << " dilution " << dilution << " paint " << paint;
      }
}

// A span of any length, at any place against the vector width, mixes its own pixels once and
// leaves its neighbours alone: the wide forms' masked tails read and write only the span.
TEST(MixTable, EverySpanLengthMixesExactlyItsOwnPixels) {
  using Form = void (MixTable::*)(PixelArray::Word*, PixelArray::Word*) const;
  std::vector<std::pair<const char*, Form>> forms{{"SSE2", &MixTable::MixRunSse2}, {"chosen", &MixTable::MixRun}};
  if (MachineVectorLevel() >= VectorLevel::Avx2) forms.emplace_back("AVX2", &MixTable::MixRunAvx2);
  if (MachineVectorLevel() >= VectorLevel::Avx512) forms.emplace_back("AVX-512", &MixTable::MixRunAvx512);
  const MixTable table({5, 200, 30, 90});
  for (const auto& [name, form] : forms)
    for (std::size_t from = 0; from < 8; ++from)
      for (std::size_t length = 0; length <= 40; ++length) {
        std::vector<PixelArray::Word> row(56), expected(56);
        for (std::size_t c = 0; c < row.size(); ++c)
          row[c] = expected[c] = PixelArray::ToWord(Rgb(std::uint8_t(c * 9), std::uint8_t(c), std::uint8_t(255 - c)));
        for (std::size_t c = from; c < from + length; ++c) expected[c] = table.Mix(expected[c]);
        (table.*form)(row.data() + from, row.data() + from + length);
        ASSERT_EQ(row, expected) << name << " from " << from << " length " << length;
      }
}

TEST(MixTableFor, HandsBackTheTableOfThePaintAskedFor) {
  const MixPaint a{8, 1, 2, 3}, b{9, 1, 2, 3};
  EXPECT_EQ(MixTableFor(a).Paint(), a);
  EXPECT_EQ(MixTableFor(b).Paint(), b);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(MixTableFor(MixPaint{std::uint8_t(i), 0, 0, 0}).Paint().Dilution, i);
  EXPECT_EQ(MixTableFor(a).Paint(), a);
}

// Runs over a random canvas, then the same runs done pixel by pixel, compared word for word; the
// fast runs must also mark exactly the rectangle they wrote.
class RunsAgainstReference : public ::testing::Test {
 protected:
  static constexpr int Width = 37, Height = 29, StripTop = 21;

  RunsAgainstReference() : fast_(Width, Height), plain_(Width, Height) {
    std::mt19937 random(1234);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const Colour c = random() & 0xFFFFFFu;
        fast_.Set(x, y, c);
        plain_.Set(x, y, c);
      }
    fast_.TakeDirty();
  }

  template <class Fast, class Plain>
  void Compare(Fast& fast, Plain& plain) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> coordinate(-6, 44);
    for (int i = 0; i < 3000; ++i) {
      const int a = coordinate(random), b = coordinate(random), line = coordinate(random);
      const int from = std::min(a, b) - (i % 7 == 0 ? 3 : 0), to = std::max(a, b);
      const bool column = i % 2 == 0;
      if (column) {
        fast.Column(line, from, to);
        plain.Column(line, from, to);
      } else {
        fast.Row(from, to, line);
        plain.Row(from, to, line);
      }
      // The rectangle this run wrote: the visited pixels inside the client area.
      PixelArray::Rect wrote;
      const int first = std::max(from, 0);
      const int last = std::min(column ? std::min(to, StripTop - 1) : to, (column ? Height : Width) - 1);
      const int across = column ? Width : Height;
      if (first <= last && line >= 0 && line < across)
        wrote = column ? PixelArray::Rect{line, first, line, last} : PixelArray::Rect{first, line, last, line};
      fast.Flush();
      const PixelArray::Rect dirty = fast_.TakeDirty();
      ASSERT_EQ(dirty.Empty(), wrote.Empty()) << i;
      if (!wrote.Empty()) {
        EXPECT_EQ(dirty.left, wrote.left) << i;
        EXPECT_EQ(dirty.top, wrote.top) << i;
        EXPECT_EQ(dirty.right, wrote.right) << i;
        EXPECT_EQ(dirty.bottom, wrote.bottom) << i;
      }
    }
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) ASSERT_EQ(fast_.Get(x, y), plain_.Get(x, y)) << x << "," << y;
  }

  PixelArray fast_, plain_;
  DrawingSurface fastSurface_{fast_}, plainSurface_{plain_};
};

TEST_F(RunsAgainstReference, OpaqueRuns) {
  OpaqueRuns fast(fastSurface_, PaletteRgb(12, 200, 7), StripTop);
  ReferenceOpaqueRuns plain{plainSurface_, PaletteRgb(12, 200, 7), StripTop};
  Compare(fast, plain);
}

TEST_F(RunsAgainstReference, MergingOpaqueRunsOneAtATime) {
  MergingOpaqueRuns fast(fastSurface_, PaletteRgb(12, 200, 7), StripTop);
  ReferenceOpaqueRuns plain{plainSurface_, PaletteRgb(12, 200, 7), StripTop};
  Compare(fast, plain);
}

// Runs that overlap, touch, leave gaps and lie outside, kept pending until one Flush (or the
// end of the runs' life): the pixels and the dirty rectangle of the plain runs, one by one. Half
// of the runs start right after, or end right before, the line's last run, as a stroke's steps
// lay them; a mixing paint shows any visit that is lost or doubled.
template <class Merging, class Plain>
void ExpectMergingRunsJoinOnlyWhatTheRunsCover(PixelArray& fast, PixelArray& plain, const auto& paint,
                                               const Plain& plainRuns, int width, int height, int stripTop) {
  DrawingSurface fastSurface(fast);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-6, 44), length(-1, 5), kind(0, 3);
  PixelArray::Rect wrote;
  const auto note = [&wrote](int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return;
    wrote = wrote.Empty() ? PixelArray::Rect{left, top, right, bottom}
                          : PixelArray::Rect{std::min(wrote.left, left), std::min(wrote.top, top),
                                             std::max(wrote.right, right), std::max(wrote.bottom, bottom)};
  };
  for (const bool flushEarly : {false, true}) {
    {
      Merging runs(fastSurface, paint, stripTop);
      Plain reference = plainRuns;
      std::array<std::pair<int, int>, 2 * 12> last{};  // per line and axis, the latest run
      for (int i = 0; i < 2000; ++i) {
        const int line = coordinate(random) % 9 + 3;
        auto& [lastFrom, lastTo] = last[std::size_t(2 * std::max(line, 0) + i % 2)];
        int from = coordinate(random), to = from + length(random);
        if (const int k = kind(random); k == 0) {
          to = lastFrom - 1, from = to - length(random);
        } else if (k == 1) {
          from = lastTo + 1, to = from + length(random);
        }
        lastFrom = from, lastTo = to;
        if (i % 2 == 0) {
          runs.Column(line, from, to);
          reference.Column(line, from, to);
          if (line >= 0) note(line, std::max(from, 0), line, std::min({to, stripTop - 1, height - 1}));
        } else {
          runs.Row(from, to, line);
          reference.Row(from, to, line);
          if (line >= 0) note(std::max(from, 0), line, std::min(to, width - 1), line);
        }
        if (flushEarly && i % 97 == 0) runs.Flush();
      }
    }
    const PixelArray::Rect dirty = fast.TakeDirty();
    ASSERT_FALSE(dirty.Empty());
    EXPECT_EQ(dirty.left, wrote.left);
    EXPECT_EQ(dirty.top, wrote.top);
    EXPECT_EQ(dirty.right, wrote.right);
    EXPECT_EQ(dirty.bottom, wrote.bottom);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(fast.Get(x, y), plain.Get(x, y)) << x << "," << y;
    wrote = {};
  }
}

TEST_F(RunsAgainstReference, MergingOpaqueRunsJoinOnlyWhatTheRunsCover) {
  const Colour paint = PaletteRgb(3, 140, 250);
  ExpectMergingRunsJoinOnlyWhatTheRunsCover<MergingOpaqueRuns>(
      fast_, plain_, paint, ReferenceOpaqueRuns{plainSurface_, paint, StripTop}, Width, Height, StripTop);
}

TEST_F(RunsAgainstReference, MergingMixingRunsJoinOnlyWhatTheRunsCover) {
  ExpectMergingRunsJoinOnlyWhatTheRunsCover<MergingMixingRuns>(
      fast_, plain_, MixPaint{5, 250, 3, 128}, ReferenceMixingRuns{plainSurface_, 5, 250, 3, 128, StripTop}, Width,
      Height, StripTop);
}

// Whole strokes of short and long steps, straight, turning and wandering, of every size,
// painted with one set of merged runs for the stroke and with each step's own runs: the same
// pixels, whether the merged runs keep joining or give it up part way.
TEST(MergingMixingRuns, AStrokeMixesEveryPixelAsOftenAsItsStepsDo) {
  constexpr int Width = 160, Height = 120, Strip = 110;
  std::mt19937 random(5);
  PixelArray canvas(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) canvas.Set(x, y, random() & 0xFFFFFFu);
  std::uniform_int_distribution<int> size(2, 120), turn(0, 3), place(-30, Width + 30);
  bool joinedToTheEnd = false, gaveUp = false;
  for (int n = 0; n < 150; ++n) {
    const int brush = n % 10 == 0 ? size(random) % 8 + 2 : size(random);
    const bool wandering = n % 3 == 0;
    const int reach = turn(random) == 0 ? brush + 20 : std::max(2, brush / (1 + turn(random) * 3));
    std::uniform_int_distribution<int> step(-reach, reach);
    const MixPaint paint{std::uint8_t(1 + n % 200), std::uint8_t(n * 7), 40, std::uint8_t(255 - n)};
    PixelArray merged = canvas, own = canvas;
    DrawingSurface mergedSurface(merged), ownSurface(own);
    {
      MergingMixingRuns runs(mergedSurface, paint, Strip);
      std::array<int, 8> p{place(random), place(random), NoPoint, NoPoint, NoPoint, NoPoint, NoPoint, NoPoint};
      int dx = step(random), dy = step(random);
      for (int i = 0; i < (wandering ? 60 : 25); ++i) {
        if (wandering || turn(random) == 0) dx = step(random), dy = step(random);
        const Step s{.X = p[0] + dx,
                     .Y = p[1] + dy,
                     .X1 = p[0],
                     .Y1 = p[1],
                     .X2 = p[2],
                     .Y2 = p[3],
                     .X3 = p[4],
                     .Y3 = p[5],
                     .size = brush,
                     .stripTop = Strip};
        RunEngine(runs, s);
        MixingRuns stepRuns(ownSurface, paint, Strip);
        RunEngine(stepRuns, s);
        p = {s.X, s.Y, p[0], p[1], p[2], p[3], p[4], p[5]};
      }
      (runs.Joining() ? joinedToTheEnd : gaveUp) = true;
    }
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) ASSERT_EQ(merged.Get(x, y), own.Get(x, y)) << n << " at " << x << "," << y;
    ASSERT_EQ(merged.TakeDirty().Empty(), own.TakeDirty().Empty()) << n;
  }
  EXPECT_TRUE(joinedToTheEnd);
  EXPECT_TRUE(gaveUp);
}

TEST_F(RunsAgainstReference, MixingRuns) {
  for (const std::uint8_t dilution : {1, 8, 77, 255}) {
    MixingRuns fast(fastSurface_, {dilution, 250, 3, 128}, StripTop);
    ReferenceMixingRuns plain{plainSurface_, dilution, 250, 3, 128, StripTop};
    Compare(fast, plain);
  }
}

// Column runs side by side, back and forth, repeated on one column, with gaps, between row runs
// and outside the array, all kept until one Flush (or the end of the runs' life): a mixing paint
// shows any visit that is lost or doubled.
TEST_F(RunsAgainstReference, ColumnRunsPaintedAlongRowsVisitEveryPixelOnce) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> move(-2, 2), row(-8, 40), length(-2, 12), kind(0, 9);
  for (const bool flushEarly : {false, true}) {
    {
      MixingRuns fast(fastSurface_, {5, 250, 3, 128}, StripTop);
      ReferenceMixingRuns plain{plainSurface_, 5, 250, 3, 128, StripTop};
      int x = 5;
      for (int i = 0; i < 3000; ++i) {
        const int from = row(random), to = from + length(random);
        if (kind(random) == 0) {
          fast.Row(from, to, x % Height);
          plain.Row(from, to, x % Height);
          continue;
        }
        x = kind(random) == 1 ? row(random) : x + move(random);
        fast.Column(x, from, to);
        plain.Column(x, from, to);
        if (flushEarly && i % 89 == 0) fast.Flush();
      }
    }
    fast_.TakeDirty();
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) ASSERT_EQ(fast_.Get(x, y), plain_.Get(x, y)) << x << "," << y;
  }
}

// A band's column runs write its own rows only, and nothing beyond the last column.
TEST(OpaqueRuns, OnABandAColumnRunWritesOnlyTheBandsRows) {
  PixelArray whole(10, 8);
  PixelArray band = PixelArray::Band(whole, 3, 5);
  DrawingSurface surface(band);
  {
    OpaqueRuns runs(surface, PaletteRgb(1, 2, 3), 8);
    runs.Column(9, -5, 50);
    runs.Column(10, -5, 50);
  }
  for (int y = 0; y < 8; ++y) EXPECT_EQ(whole.Get(9, y), y == 3 || y == 4 ? Rgb(1, 2, 3) : White) << y;
  const PixelArray::Rect dirty = band.TakeDirty();
  EXPECT_EQ(dirty.left, 9);
  EXPECT_EQ(dirty.right, 9);
  EXPECT_EQ(dirty.top, 3);
  EXPECT_EQ(dirty.bottom, 4);
}

TEST_F(RunsAgainstReference, ColumnRunsStopAtStripTop) {
  MixingRuns mixing(fastSurface_, {8, 0, 0, 0}, StripTop);
  mixing.Column(3, StripTop, Height - 1);  // starts in the strip: nothing
  mixing.Flush();
  EXPECT_TRUE(fast_.TakeDirty().Empty());
  mixing.Column(3, StripTop - 4, Height + 5);  // from above the strip into it
  mixing.Flush();
  for (int y = StripTop - 4; y < StripTop; ++y) MixPixelDirect(plainSurface_, 3, y, 8, 0, 0, 0);
  for (int y = 0; y < Height; ++y) EXPECT_EQ(fast_.Get(3, y), plain_.Get(3, y)) << y;
  // Row runs leave the strip to the engine.
  OpaqueRuns opaque(fastSurface_, PaletteRgb(1, 2, 3), StripTop);
  opaque.Row(0, 2, StripTop + 1);
  EXPECT_EQ(fast_.Get(1, StripTop + 1), Rgb(1, 2, 3));
}

}  // namespace
}  // namespace pelluma::test
