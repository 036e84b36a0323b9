// One painting step with a brush wider than a pixel: the engine of the right parity and family,
// the full dab when it asks for one, and the strip's claim on opaque steps.
#include <gtest/gtest.h>

#include "painting/LivePainting.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PixelOps.h"
#include "support/SamePixels.h"

namespace pelluma {
namespace {

using namespace pelluma::test;

struct Step {
  Client c;
  SegmentDelta delta;
  void Run(const StrokePaint& paint, StrokeHistory h, std::int16_t X, std::int16_t Y, bool joined = true) {
    PaintStep(c.Target(), paint, WateryMix(MixPaintOf(paint)), joined, h, X, Y, delta);
  }
  PixelSet Paint(const StrokePaint& paint, StrokeHistory h, std::int16_t X, std::int16_t Y, bool joined = true) {
    Run(paint, h, X, Y, joined);
    return c.Painted();
  }
};

StrokeHistory From(HistoryPoint p) {
  StrokeHistory h;
  h.Restart(p);
  return h;
}

TEST(PaintSegment, SizeTwoPaintsOnlyTheNewColumnOfTheSquare) {
  Step s;
  EXPECT_EQ(s.Paint({0, 0, 0, 0, 2}, From({100, 100}), 101, 100), (PixelSet{{102, 100}, {102, 101}}));
}

TEST(PaintSegment, SizeZeroPaintsTheBandThenTheSquareAtTheCurrentPoint) {
  Step s;
  PixelSet expected;
  for (int x = 100; x <= 106; ++x) expected.insert({{x, 100}, {x, 101}});  // band 100 .. 104, square 105 .. 106
  EXPECT_EQ(s.Paint({0, 0, 0, 0, 0}, From({100, 100}), 105, 100), expected);
}

TEST(PaintSegment, WithoutJoiningEachPointGetsItsFullDabAndNoEngineRuns) {
  Step joined, dabs, single;
  const StrokeHistory h = From({100, 100});
  const PixelSet dab = dabs.Paint({0, 0, 0, 0, 9}, h, 130, 104, false);
  PaintStartDab(single.c.Target(), StrokePaint{0, 0, 0, 0, 9}, WateryMix({}), 130, 104);
  EXPECT_EQ(dab, single.c.Painted());
  EXPECT_NE(joined.Paint({0, 0, 0, 0, 9}, h, 130, 104), dab);  // the band between is painted too
}

// What the contract says a step is: the engine of the clamped Size's parity on a private copy
// of row Half, then, if it answers 1, the dab of the unclamped byte's parity.
PixelArray ByContract(const StrokePaint& p, const StrokeHistory& h, std::int16_t X, std::int16_t Y) {
  Client c;
  const DabShape shape = ShapeOf(p.BrushSize);
  const DiscRow& row = Discs()[shape.Half];
  std::int16_t size = shape.Size;
  const StepPoints step = StepOf(h, X, Y);
  const Colour colour = PaletteRgb(p.Red, p.Green, p.Blue);
  EngineResult r;
  if (p.Dilution == 0)
    r = size % 2 ? OpaqueSegmentOdd(c.surface, step, size, colour, Strip, row)
                 : OpaqueSegmentEven(c.surface, step, size, colour, Strip, row);
  else
    r = size % 2 ? MixingSegmentOdd(c.surface, step, size, MixPaintOf(p), Strip, row)
                 : MixingSegmentEven(c.surface, step, size, MixPaintOf(p), Strip, row);
  if (r == EngineResult::StampDab) {
    const MixPaint mix = MixPaintOf(p);
    ReferenceDab(c.surface, p.BrushSize, X, Y, Strip, PaletteRgb(p.Red, p.Green, p.Blue), p.Dilution ? &mix : nullptr);
  }
  return c.pixels;
}

TEST(PaintSegment, CallsTheEngineOfTheClampedSizesParityAndStampsByTheBytesParity) {
  StrokeHistory h = From({300, 200});
  h.Prev2 = {290, 196};
  struct Move {
    std::int16_t X, Y;
  };
  for (const std::uint8_t size : {0, 3, 10, 253, 254, 255})
    for (const Move m : {Move{306, 203}, Move{305, 420}, Move{700, 260}})  // short, long y-major, long x-major
      for (const std::uint8_t dilution : {0, 5}) {
        SCOPED_TRACE(::testing::Message()
                     << "size " << int{size} << " to " << m.X << "," << m.Y << " dilution " << int{dilution});
        const StrokePaint paint{dilution, 30, 60, 90, size};
        Step s;
        s.Run(paint, h, m.X, m.Y);
        EXPECT_TRUE(SamePixels(s.c.pixels, ByContract(paint, h, m.X, m.Y), 728));
      }
}

struct LiveStepFixture : ::testing::Test {
  Client c;
  SegmentDelta delta;
  PixelSet Step(const PaintSlot& slot, bool stripDirty, bool joined) {
    PaintLiveStep(c.Target(), slot, {stripDirty, joined, From({100, 100})}, 140, 110, delta);
    return c.Painted();
  }
};

TEST_F(LiveStepFixture, AnOpaqueStepWhileTheStripIsDirtyPaintsNothing) {
  for (const std::uint8_t size : {1, 2, 9}) {
    EXPECT_TRUE(Step({0, 0, 0, 0, size, 0, 0}, true, true).empty()) << int{size};
    EXPECT_TRUE(Step({0, 0, 0, 0, size, 0, 0}, true, false).empty()) << int{size};
  }
  EXPECT_EQ(delta, (SegmentDelta{}));
  EXPECT_FALSE(Step({0, 0, 0, 0, 9, 0, 0}, false, true).empty());
}

TEST_F(LiveStepFixture, AWateryStepPaintsWhileTheStripIsDirty) {
  EXPECT_EQ(Step({8, 0, 0, 0, 1, 0, 0}, true, true).size(), 40u);  // the point and the 39 columns between
  EXPECT_EQ(delta, (SegmentDelta{40, 10}));
  EXPECT_EQ(c.At(140, 110), Rgb(127, 127, 127));
}

}  // namespace
}  // namespace pelluma
