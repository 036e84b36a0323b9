// The two engine dispatchers, one per paint family: each hands the step to the odd- or the
// even-diameter engine with the dab's disc-table row.
#pragma once
#include <cstdint>

#include "engines/SegmentEngines.h"
#include "painting/DiscTable.h"

namespace pelluma {

// Size is the brush size limited to 253; StampDab asks the caller to stamp the full dab at the
// current point.
EngineResult OpaqueSegment(DrawingSurface& surface, const StepPoints& step, std::int16_t Size, Colour paint,
                           std::int16_t StripTop, const DiscTable& discs);
EngineResult MixingSegment(DrawingSurface& surface, const StepPoints& step, std::int16_t Size, const MixPaint& paint,
                           std::int16_t StripTop, const DiscTable& discs);
// The same with runs that the caller flushes (see MergingRuns).
EngineResult OpaqueSegment(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t Size, std::int16_t StripTop,
                           const DiscTable& discs);
EngineResult MixingSegment(MergingMixingRuns& runs, const StepPoints& step, std::int16_t Size, std::int16_t StripTop,
                           const DiscTable& discs);

}  // namespace pelluma
