/*
 * Picks the engine for one step by whether the brush diameter is odd or even, and returns that
 * engine's result unchanged, so acting on StampDab stays with the caller. The surface overloads
 * pass the paint along; the overloads that take merging runs have no paint argument and leave the
 * runs unflushed.
 */
#include "painting/SegmentDispatch.h"

namespace pelluma {

EngineResult OpaqueSegment(DrawingSurface& surface, const StepPoints& step, std::int16_t Size, Colour paint,
                           std::int16_t StripTop, const DiscTable& discs) {
  // Two neighbouring sizes share a row: 5 and 6 both give index 2. The row alone therefore cannot
  // tell them apart, and the parity test must choose the engine.
  const DiscRow& row = discs[(Size - 1) / 2];
  if (Size % 2 == 1) return OpaqueSegmentOdd(surface, step, Size, paint, StripTop, row);
  return OpaqueSegmentEven(surface, step, Size, paint, StripTop, row);
}

EngineResult MixingSegment(DrawingSurface& surface, const StepPoints& step, std::int16_t Size, const MixPaint& paint,
                           std::int16_t StripTop, const DiscTable& discs) {
  const DiscRow& row = discs[(Size - 1) / 2];
  if (Size % 2 == 1) return MixingSegmentOdd(surface, step, Size, paint, StripTop, row);
  return MixingSegmentEven(surface, step, Size, paint, StripTop, row);
}

EngineResult OpaqueSegment(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t Size, std::int16_t StripTop,
                           const DiscTable& discs) {
  const DiscRow& row = discs[(Size - 1) / 2];
  if (Size % 2 == 1) return OpaqueSegmentOdd(runs, step, Size, StripTop, row);
  return OpaqueSegmentEven(runs, step, Size, StripTop, row);
}

EngineResult MixingSegment(MergingMixingRuns& runs, const StepPoints& step, std::int16_t Size, std::int16_t StripTop,
                           const DiscTable& discs) {
  const DiscRow& row = discs[(Size - 1) / 2];
  if (Size % 2 == 1) return MixingSegmentOdd(runs, step, Size, StripTop, row);
  return MixingSegmentEven(runs, step, Size, StripTop, row);
}

}  // namespace pelluma
