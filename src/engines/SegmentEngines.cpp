/*
 * Binds the shared step algorithm to concrete dab shapes and paints, so that callers need no
 * templates. The overloads taking a surface build their runs for one step through a local helper,
 * while those taking merging runs paint through the caller's object and leave its lifetime to the
 * caller. Size is passed by reference all the way down, so the engine's lowering of it reaches the
 * caller.
 */
#include "engines/SegmentEngines.h"

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"

namespace pelluma {
namespace {

// The engine of the dab `Lines` with one family's runs, made for the step and flushed after it.
template <class Lines, class Runs, class Paint>
EngineResult SegmentEngineWithRuns(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                                   const Paint& paint, std::int16_t StripTop, const DiscRow& discRow) {
  // StripTop goes to the runs as well as to the engine: the passes keep rows above it themselves
  // but leave a column's lower end to the runs.
  Runs runs(surface, paint, StripTop);
  // With OddLines, a Size of 8 returns Done here before any pass and stays 8.
  return SegmentEngine<Lines>(runs, step, Size, StripTop, discRow);
}

}  // namespace

EngineResult OpaqueSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                              std::int16_t StripTop, const DiscRow& discRow) {
  return SegmentEngineWithRuns<OddLines, OpaqueRuns>(surface, step, Size, paint, StripTop, discRow);
}

EngineResult OpaqueSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                               std::int16_t StripTop, const DiscRow& discRow) {
  // Sizes 7 and 8 both have Half 3, so discRow cannot reveal a wrong parity; only Size decides it.
  return SegmentEngineWithRuns<EvenLines, OpaqueRuns>(surface, step, Size, paint, StripTop, discRow);
}

EngineResult MixingSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                              const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow) {
  return SegmentEngineWithRuns<OddLines, MixingRuns>(surface, step, Size, paint, StripTop, discRow);
}

EngineResult MixingSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                               const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow) {
  return SegmentEngineWithRuns<EvenLines, MixingRuns>(surface, step, Size, paint, StripTop, discRow);
}

EngineResult OpaqueSegmentOdd(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                              std::int16_t StripTop, const DiscRow& discRow) {
  return OddSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult OpaqueSegmentEven(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                               std::int16_t StripTop, const DiscRow& discRow) {
  return EvenSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult MixingSegmentOdd(MergingMixingRuns& runs, const StepPoints& step, std::int16_t& Size,
                              std::int16_t StripTop, const DiscRow& discRow) {
  return OddSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult MixingSegmentEven(MergingMixingRuns& runs, const StepPoints& step, std::int16_t& Size,
                               std::int16_t StripTop, const DiscRow& discRow) {
  // StripTop has to match the row at which these runs end their columns, since the passes do not
  // shorten a column there.
  return EvenSegmentEngine(runs, step, Size, StripTop, discRow);
}

}  // namespace pelluma
