// Properties of both engines over many random strokes: the families paint what the geometry
// visits, nothing reaches the strip, calls repeat exactly, and a short step completes the dab
// without touching the dab at Prev1.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "EngineTestSupport.h"
#include "engines/SegmentEngines.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

constexpr int Width = 420, Height = 330;

// A set of pixels as a bitmap over the square of the plane around one point that any dab there
// covers; pixels outside the square are never in it.
class DabWindow {
 public:
  static constexpr int Half = 130;
  DabWindow(int x, int y) : left_(x - Half), top_(y - Half), bits_(std::size_t(Side) * Side) {}
  void Add(const Pixel& p) {
    if (Inside(p)) bits_[Index(p)] = true;
  }
  bool Has(const Pixel& p) const { return Inside(p) && bits_[Index(p)]; }

 private:
  static constexpr int Side = 2 * Half + 2;
  bool Inside(const Pixel& p) const {
    return p.first >= left_ && p.first < left_ + Side && p.second >= top_ && p.second < top_ + Side;
  }
  std::size_t Index(const Pixel& p) const { return std::size_t(p.second - top_) * Side + (p.first - left_); }
  int left_, top_;
  std::vector<bool> bits_;
};

struct Stroke {
  Step step;
  std::uint8_t dilution, red, green, blue;
};

class StrokeMaker {
 public:
  explicit StrokeMaker(unsigned seed) : random_(seed) {}

  Stroke Next() {
    Stroke s{};
    const int kind = Pick(0, 99);
    s.step.size = kind < 75 ? Pick(0, 20) : kind < 97 ? Pick(21, 99) : Pick(100, 253);
    s.step.stripTop = Pick(0, 3) == 0 ? Pick(-5, Height + 5) : Pick(150, 300);
    int x = Pick(-60, Width + 60), y = Pick(-60, Height + 60);
    s.step.X3 = x, s.step.Y3 = y;
    Walk(x, y, s.step.size);
    s.step.X2 = x, s.step.Y2 = y;
    Walk(x, y, s.step.size);
    s.step.X1 = x, s.step.Y1 = y;
    Walk(x, y, s.step.size);
    s.step.X = x, s.step.Y = y;
    const int history = Pick(0, 3);  // the start of a stroke has no Prev2, the next step no Prev3
    if (history == 0) s.step.X2 = s.step.Y2 = NoPoint;
    if (history <= 1) s.step.X3 = s.step.Y3 = NoPoint;
    s.dilution = std::uint8_t(Pick(1, 255));
    s.red = std::uint8_t(Pick(0, 255)), s.green = std::uint8_t(Pick(0, 255)), s.blue = std::uint8_t(Pick(0, 255));
    return s;
  }

 private:
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  void Walk(int& x, int& y, int size) {
    const int kind = Pick(0, 9);
    const int reach = kind < 2 ? 1 : kind < 8 ? std::max(2, size) : size + 40;
    x += Pick(-reach, reach);
    y += Pick(-reach, reach);
  }
  std::mt19937 random_;
};

// Runs the public entry point of the step's parity and family on `pixels`.
EngineResult CallEngine(PixelArray& pixels, const Stroke& s, bool mixing, int* size) {
  DrawingSurface surface(pixels);
  const Step& t = s.step;
  std::int16_t sz = std::int16_t(t.size);
  const DiscRow row = RowFor(t.size);
  const auto i = [](int v) { return std::int16_t(v); };
  const StepPoints step{t.X, t.Y, t.X1, t.Y1, t.X2, t.Y2, t.X3, t.Y3};
  const MixPaint mix{s.dilution, s.red, s.green, s.blue};
  const Colour colour = PaletteRgb(s.red, s.green, s.blue);
  EngineResult r;
  if (IsOdd(t.size)) {
    r = mixing ? MixingSegmentOdd(surface, step, sz, mix, i(t.stripTop), row)
               : OpaqueSegmentOdd(surface, step, sz, colour, i(t.stripTop), row);
  } else {
    r = mixing ? MixingSegmentEven(surface, step, sz, mix, i(t.stripTop), row)
               : OpaqueSegmentEven(surface, step, sz, colour, i(t.stripTop), row);
  }
  *size = sz;
  return r;
}

PixelArray NoiseCanvas(unsigned seed) {
  PixelArray pixels(Width, Height);
  std::mt19937 random(seed);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) pixels.Set(x, y, random() & 0xFFFFFFu);
  pixels.TakeDirty();
  return pixels;
}

StepKind KindOf(const Step& s, StepGeometry* geometry = nullptr) {
  StepGeometry g;
  const StepKind kind = Prepare(g, IsOdd(s.size) ? 0 : 1, s);
  if (geometry) *geometry = g;
  return kind;
}

TEST(EngineProperties, FamiliesPaintExactlyTheVisitsOfTheGeometry) {
  StrokeMaker maker(20240611);
  const PixelArray canvas = NoiseCanvas(7);
  for (int n = 0; n < 3000; ++n) {
    const Stroke s = maker.Next();
    const Visits v = Record(s.step);
    for (const bool mixing : {false, true}) {
      // The public engine on one copy; the recorded visits replayed pixel by pixel on another.
      PixelArray fast = canvas, plain = canvas;
      int size = 0;
      const EngineResult result = CallEngine(fast, s, mixing, &size);
      ASSERT_EQ(result, v.result) << n;
      ASSERT_EQ(size, s.step.size - 1) << n;
      DrawingSurface surface(plain);
      PixelArray::Rect touched;
      for (const auto& [x, y] : v.pixels) {
        if (mixing) {
          MixPixelDirect(surface, x, y, s.dilution, s.red, s.green, s.blue);
        } else {
          surface.SetPixel(x, y, PaletteRgb(s.red, s.green, s.blue));
        }
      }
      touched = plain.TakeDirty();
      ASSERT_TRUE(SamePixels(fast, plain)) << n << " mixing " << mixing << ", " << Describe(s.step);
      const PixelArray::Rect dirty = fast.TakeDirty();
      ASSERT_EQ(dirty.Empty(), touched.Empty()) << n;
      if (!touched.Empty()) {
        EXPECT_EQ(dirty.left, touched.left);
        EXPECT_EQ(dirty.top, touched.top);
        EXPECT_EQ(dirty.right, touched.right);
        EXPECT_EQ(dirty.bottom, touched.bottom);
      }
    }
  }
}

TEST(EngineProperties, NothingInTheStripAndEveryCallRepeatsExactly) {
  StrokeMaker maker(77);
  for (int n = 0; n < 3000; ++n) {
    const Stroke s = maker.Next();
    const Visits v = Record(s.step);
    for (const Pixel& p : v.pixels) ASSERT_LT(p.second, s.step.stripTop) << n;
    const Visits again = Record(s.step);
    ASSERT_EQ(again.pixels, v.pixels) << n;
    ASSERT_EQ(again.result, v.result) << n;
    // The strip only ever hides pixels: without it the same call visits a superset, in order.
    Step open = s.step;
    open.stripTop = 30000;
    ASSERT_EQ(Above(Record(open).pixels, s.step.stripTop), v.pixels) << n;
  }
}

// Everything a stroke through the points of a step has painted before the step: the complete
// dab at each earlier point, and what the earlier steps painted between them.
void PaintEarlierSteps(const Step& t, DabWindow& covered) {
  std::vector<Pixel> points;
  if (t.X3 != NoPoint) points.emplace_back(t.X3, t.Y3);
  if (t.X2 != NoPoint) points.emplace_back(t.X2, t.Y2);
  points.emplace_back(t.X1, t.Y1);
  for (const Pixel& q : points)
    for (const Pixel& p : DabPixels(t.size, q.first, q.second, t.stripTop)) covered.Add(p);
  for (std::size_t i = 1; i < points.size(); ++i) {
    Step earlier{.X = points[i].first,
                 .Y = points[i].second,
                 .X1 = points[i - 1].first,
                 .Y1 = points[i - 1].second,
                 .size = t.size,
                 .stripTop = t.stripTop};
    if (i >= 2) earlier.X2 = points[i - 2].first, earlier.Y2 = points[i - 2].second;
    for (const Pixel& p : Record(earlier).pixels) covered.Add(p);
  }
}

// The cap pass leaves out the earlier dabs on each line of the current dab as if, together with
// Prev1's, they made one stretch. Where they do not, a short step leaves a hole in its own dab,
// about once in 7 000 random short steps with history:
//  - Prev1's dab misses the line but Prev2's or Prev3's reaches it: the new part starts past that
//    dab, and without Prev1 there is no trailing part, so the line before that dab stays empty;
//  - the trailing part ends before the nearest end of any earlier dab on the line, so an earlier
//    dab lying wholly behind Prev1's cuts it short and the stretch between the two stays empty.
// The engine paints what its passes give; these holes are kept. A missing pixel is explained
// when it lies on such a line, between an earlier dab's stretch and the current dab's far side.
struct LineSpan {
  bool reaches;
  int lo, hi;
};

LineSpan SpanOn(const Step& t, bool xMajor, int qx, int qy, const Pixel& p) {
  if (qx == NoPoint || qy == NoPoint) return {false, 0, 0};
  const int r = (t.size - 1) / 2;
  const DiscRow row = RowFor(t.size);
  const int line = xMajor ? p.second - qy : p.first - qx;
  const int e = IsOdd(t.size) ? DiscExtent(row, r, line + r) : EvenExtent(row, r, line + r);
  const int centre = xMajor ? qx : qy;
  return {e != OutsideDab, centre - e, centre + e + (IsOdd(t.size) ? 0 : 1)};
}

bool HoleOfTheCapPass(const Step& t, const Pixel& p) {
  const bool xMajor = std::abs(t.X - t.X1) > std::abs(t.Y - t.Y1);
  const int at = xMajor ? p.first : p.second;
  const LineSpan prev1 = SpanOn(t, xMajor, t.X1, t.Y1, p);
  for (const LineSpan earlier : {SpanOn(t, xMajor, t.X2, t.Y2, p), SpanOn(t, xMajor, t.X3, t.Y3, p)}) {
    if (!earlier.reaches) continue;
    if (!prev1.reaches) return true;
    if ((earlier.hi < at && at < prev1.lo) || (prev1.hi < at && at < earlier.lo)) return true;
  }
  return false;
}

TEST(EngineProperties, ShortStepsCompleteTheDabWithoutTouchingPrev1) {
  StrokeMaker maker(4242);
  int shortSteps = 0;
  for (int n = 0; n < 3000; ++n) {
    const Stroke s = maker.Next();
    const Step& t = s.step;
    if (KindOf(t) != StepKind::Short) continue;
    ++shortSteps;
    const Visits v = Record(t);
    ASSERT_EQ(v.result, EngineResult::Done);
    DabWindow prev1(t.X1, t.Y1), covered(t.X, t.Y);
    for (const Pixel& p : DabPixels(t.size, t.X1, t.Y1, t.stripTop)) prev1.Add(p);
    for (const Pixel& p : v.pixels) {
      ASSERT_FALSE(prev1.Has(p)) << n << ": visits " << p.first << "," << p.second << " of Prev1's dab, "
                                 << Describe(t);
      covered.Add(p);
    }
    PaintEarlierSteps(t, covered);
    for (const Pixel& p : DabPixels(t.size, t.X, t.Y, t.stripTop))
      ASSERT_TRUE(covered.Has(p) || HoleOfTheCapPass(t, p))
          << n << ": " << p.first << "," << p.second << " of the current dab is left out, " << Describe(t);
  }
  EXPECT_GT(shortSteps, 1500);
}

// Holes of both kinds, found among random strokes, with the pixels each leaves.
TEST(EngineProperties, CapPassHolesAreKept) {
  struct Case {
    Step step;
    std::vector<Pixel> holes;
  };
  const Case cases[] = {
      // Prev1's dab misses row 164, Prev2's (one row higher) reaches it.
      {{.X = 140,
        .Y = 191,
        .X1 = 153,
        .Y1 = 202,
        .X2 = 153,
        .Y2 = 201,
        .X3 = 153,
        .Y3 = 202,
        .size = 75,
        .stripTop = 172},
       {{160, 164}, {161, 164}, {162, 164}, {163, 164}, {164, 164}, {165, 164}, {166, 164}}},
      // Prev2's dab lies wholly behind Prev1's on row -158.
      {{.X = 829,
        .Y = -176,
        .X1 = 728,
        .Y1 = -273,
        .X2 = 544,
        .Y2 = -44,
        .X3 = 374,
        .Y3 = 148,
        .size = 231,
        .stripTop = 189},
       {{715, -158}, {716, -158}}},
  };
  for (const Case& c : cases) {
    const Step& t = c.step;
    DabWindow covered(t.X, t.Y);
    for (const Pixel& p : Record(t).pixels) covered.Add(p);
    PaintEarlierSteps(t, covered);
    std::vector<Pixel> holes;
    for (const Pixel& p : DabPixels(t.size, t.X, t.Y, t.stripTop))
      if (!covered.Has(p)) {
        holes.push_back(p);
        EXPECT_TRUE(HoleOfTheCapPass(t, p)) << Describe(t);
      }
    EXPECT_EQ(holes, c.holes) << Describe(t);
  }
}

// Prev3's dab is left out of the cap only where both earlier steps agree with this one along the
// main axis, and on the trailing side only where they also agree across it.
TEST(EngineProperties, Prev3CountsOnlyWhereItsStepsAgree) {
  StrokeMaker maker(555);
  int disagreeMain = 0, disagreeCross = 0, leadingTrimmed = 0;
  for (int n = 0; n < 3000; ++n) {
    const Stroke s = maker.Next();
    Step t = s.step;
    StepGeometry g;
    if (t.X3 == NoPoint || KindOf(t, &g) != StepKind::Short) continue;
    const bool mainAgrees = std::int64_t(g.dm) * g.dm1 >= 0 && std::int64_t(g.dm) * g.dm2 >= 0;
    const bool crossAgrees = std::int64_t(g.dc) * g.dc1 >= 0 && std::int64_t(g.dc) * g.dc2 >= 0;
    if (mainAgrees && crossAgrees) continue;
    const std::set<Pixel> cap = Record(t).Of(Pass::Cap);
    t.X3 = t.Y3 = NoPoint;
    const std::set<Pixel> without = Record(t).Of(Pass::Cap);
    if (!mainAgrees) {
      ++disagreeMain;
      ASSERT_EQ(cap, without) << n << ", " << Describe(s.step);
      continue;
    }
    ++disagreeCross;
    // The trailing part: the pixels of lines Prev1's dab reaches that lie behind that dab.
    const auto trailing = [&](const std::set<Pixel>& pixels) {
      std::set<Pixel> out;
      for (const Pixel& p : pixels) {
        const LineSpan prev1 = SpanOn(t, g.xMajor, t.X1, t.Y1, p);
        const int at = g.xMajor ? p.first : p.second;
        if (prev1.reaches && (g.dm > 0 ? at < prev1.lo : at > prev1.hi)) out.insert(p);
      }
      return out;
    };
    ASSERT_EQ(trailing(cap), trailing(without)) << n << ", " << Describe(s.step);
    if (cap != without) ++leadingTrimmed;
  }
  EXPECT_GT(disagreeMain, 100);
  EXPECT_GT(disagreeCross, 100);
  EXPECT_GT(leadingTrimmed, 0);  // where only the cross step disagrees, Prev3 still trims the leading side
}

}  // namespace
}  // namespace pelluma::test
