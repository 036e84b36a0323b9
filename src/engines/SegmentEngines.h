// The four brush engines, the calls the opaque and mixing dispatchers make for one step of a
// joined stroke: odd or even diameter, opaque or mixing paint.
//
// Every engine paints the stretch from Prev1 to the current point that the dabs at the earlier
// points of the stroke do not already cover, and never a pixel at or below StripTop.
//  - surface: the drawing surface the pixels go to.
//  - step: the current point (X, Y) and Prev1, Prev2, Prev3, newest first; 9999 in a
//    coordinate means there is no such point.
//  - Size: the brush diameter, limited to 253; the engine lowers it by one (callers do not use
//    it afterwards). The odd engines do nothing for an even Size, the even ones for an odd.
//  - paint: the colour; for mixing also the Dilution (1 to 255), the canvas colour's weight
//    against the paint's weight 8.
//  - StripTop: the first row of the palette strip.
//  - discRow: the disc-table row of Half = (Size - 1) div 2, read only.
// The result is StampDab after a long step (the main step longer than Size): the caller then
// stamps the whole dab at the current point. It is Done otherwise: after a short step the
// current dab is complete, and a zero step, a y-major step of 4000 rows or more or a Size of
// the other parity paint nothing.
#pragma once
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "engines/StepGeometry.h"
#include "surface/DrawingSurface.h"
#include "surface/MixRule.h"

namespace pelluma {

class MergingOpaqueRuns;
class MergingMixingRuns;

EngineResult OpaqueSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                              std::int16_t StripTop, const DiscRow& discRow);
EngineResult MixingSegmentOdd(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                              const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow);
EngineResult OpaqueSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size, Colour paint,
                               std::int16_t StripTop, const DiscRow& discRow);
EngineResult MixingSegmentEven(DrawingSurface& surface, const StepPoints& step, std::int16_t& Size,
                               const MixPaint& paint, std::int16_t StripTop, const DiscRow& discRow);

// The engines with runs that outlive the step: the replay of one record.
EngineResult OpaqueSegmentOdd(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                              std::int16_t StripTop, const DiscRow& discRow);
EngineResult OpaqueSegmentEven(MergingOpaqueRuns& runs, const StepPoints& step, std::int16_t& Size,
                               std::int16_t StripTop, const DiscRow& discRow);
EngineResult MixingSegmentOdd(MergingMixingRuns& runs, const StepPoints& step, std::int16_t& Size,
                              std::int16_t StripTop, const DiscRow& discRow);
EngineResult MixingSegmentEven(MergingMixingRuns& runs, const StepPoints& step, std::int16_t& Size,
                               std::int16_t StripTop, const DiscRow& discRow);

}  // namespace pelluma
