// PaintStep, shared by live painting and replay: one step of a stroke (the work of the window's
// PaintSegment), and PaintStartDab, the dab at a stroke's start; for any paint, with the mixing
// pixel operation supplied by the caller.
#pragma once
#include <cstdint>

#include "document/PointCodes.h"
#include "painting/BrushShape.h"
#include "painting/DabStamp.h"
#include "painting/PixelStretch.h"
#include "painting/SegmentDispatch.h"
#include "painting/StrokeHistory.h"

namespace pelluma {

inline MixPaint MixPaintOf(const StrokePaint& p) { return {p.Dilution, p.Red, p.Green, p.Blue}; }

// Where a painter's pixels go and what bounds them.
struct PaintTarget {
  DrawingSurface& Surface;
  const DiscTable& Discs;
  std::int16_t StripTop;
};

namespace detail {

template <class Op>
void PaintDab(const PaintTarget& t, std::uint8_t brushSize, const Op& op, std::int16_t X, std::int16_t Y) {
  PixelArray& pixels = t.Surface.Pixels();
  if (brushSize == 1) {
    ApplyPixel(pixels, X, Y, op);
    return;
  }
  const DabShape shape = ShapeOf(brushSize);
  StampDisc(pixels, t.Discs[shape.Half], shape, X, Y, t.StripTop, op);
}

// The engine is asked only on a joined stroke; without it the step counts as one that wants
// the full dab.
template <class Op, class Engine>
void PaintStepWith(const PaintTarget& t, std::uint8_t brushSize, const Op& op, bool joined, HistoryPoint prev1,
                   std::int16_t X, std::int16_t Y, SegmentDelta& delta, Engine& engine) {
  if (brushSize == 1) {
    PaintDab(t, brushSize, op, X, Y);
    if (joined) FillStretch(t.Surface.Pixels(), prev1, X, Y, delta, op);
    return;
  }
  const EngineResult result = joined ? engine() : EngineResult::StampDab;
  if (result == EngineResult::StampDab) PaintDab(t, brushSize, op, X, Y);
}

}  // namespace detail

// The step as the engines take it: the current point and the history, newest first.
inline StepPoints StepOf(const StrokeHistory& h, std::int16_t X, std::int16_t Y) {
  return {X, Y, h.Prev1.x, h.Prev1.y, h.Prev2.x, h.Prev2.y, h.Prev3.x, h.Prev3.y};
}

// One step of a stroke from history.Prev1 to (X, Y). The history is read, never moved on here:
// the engines must see the earlier points as they were before this step. `engine`, when given,
// stands in for the family's engine call.
template <class MixOp, class Engine>
void PaintStep(const PaintTarget& t, const StrokePaint& paint, const MixOp& mix, bool joined, const StrokeHistory& h,
               std::int16_t X, std::int16_t Y, SegmentDelta& delta, Engine&& engine) {
  if (paint.Dilution == 0) {
    detail::PaintStepWith(t, paint.BrushSize, OpaqueSet(paint.Red, paint.Green, paint.Blue), joined, h.Prev1, X, Y,
                          delta, engine);
  } else {
    detail::PaintStepWith(t, paint.BrushSize, mix, joined, h.Prev1, X, Y, delta, engine);
  }
}

template <class MixOp>
void PaintStep(const PaintTarget& t, const StrokePaint& paint, const MixOp& mix, bool joined, const StrokeHistory& h,
               std::int16_t X, std::int16_t Y, SegmentDelta& delta) {
  const std::int16_t size = ShapeOf(paint.BrushSize).Size;
  const StepPoints step = StepOf(h, X, Y);
  PaintStep(t, paint, mix, joined, h, X, Y, delta, [&] {
    if (paint.Dilution == 0)
      return OpaqueSegment(t.Surface, step, size, PaletteRgb(paint.Red, paint.Green, paint.Blue), t.StripTop, t.Discs);
    return MixingSegment(t.Surface, step, size, MixPaintOf(paint), t.StripTop, t.Discs);
  });
}

// The first dab of a stroke: one pixel for brush size 1, else the full dab; no engine, no
// stretch, and no StripDirty test.
template <class MixOp>
void PaintStartDab(const PaintTarget& t, const StrokePaint& paint, const MixOp& mix, std::int16_t X, std::int16_t Y) {
  if (paint.Dilution == 0)
    detail::PaintDab(t, paint.BrushSize, OpaqueSet(paint.Red, paint.Green, paint.Blue), X, Y);
  else
    detail::PaintDab(t, paint.BrushSize, mix, X, Y);
}

}  // namespace pelluma
