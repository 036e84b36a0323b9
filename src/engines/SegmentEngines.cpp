#include "engines/SegmentEngines.h"

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"

namespace pelluma {

EngineResult OpaqueSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                              std::int16_t StripTop, const DiscRow& discRow) {
  OpaqueRuns runs(surface, paint, StripTop);
  return OddSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult MixingSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                              const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow) {
  MixingRuns runs(surface, paint, StripTop);
  return OddSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult OpaqueSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                               std::int16_t StripTop, const DiscRow& discRow) {
  OpaqueRuns runs(surface, paint, StripTop);
  return EvenSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult MixingSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                               const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow) {
  MixingRuns runs(surface, paint, StripTop);
  return EvenSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult OpaqueSegmentOdd(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                              std::int16_t StripTop, const DiscRow& discRow) {
  return OddSegmentEngine(runs, step, Size, StripTop, discRow);
}

EngineResult OpaqueSegmentEven(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                               std::int16_t StripTop, const DiscRow& discRow) {
  return EvenSegmentEngine(runs, step, Size, StripTop, discRow);
}

}  // namespace pelluma
