// The four brush engines, the calls the opaque and mixing dispatchers make for one step of a
// joined stroke: odd or even diameter, opaque or mixing paint.
//
// Every engine paints the stretch from Prev1 to the current point (X, Y) that the dabs at the
// earlier points of the stroke do not already cover, and never a pixel at or below StripTop.
//  - surface: the drawing surface the pixels go to.
//  - X, Y: the current point; Prev1 (X1, Y1), Prev2, Prev3: the points before it, newest first;
//    9999 in a coordinate means there is no such point. Read only.
//  - Size: the brush diameter, limited to 253; the engine lowers it by one (callers do not use it
//    afterwards). The odd engines return 0 at once for an even Size, the even ones for an odd.
//  - Dilution (mixing only, 1 to 255): the canvas colour's weight against the paint's weight 8.
//  - Red, Green, Blue: the paint colour.
//  - StripTop: the first row of the palette strip.
//  - discRow: the dispatcher's own copy of the disc-table row of Half = (Size - 1) div 2. An engine
//    may use entry 2 as working storage, so callers hand over a copy, never the table itself.
// The result is 1 after a long step (the main step longer than Size): the caller then stamps the
// whole dab at the current point. It is 0 otherwise: after a short step the current dab is
// complete, and a zero step, a y-major step of 4000 rows or more or a Size of the other parity
// paint nothing.
#pragma once
#include <cstdint>

#include "engines/DiscRow.h"
#include "engines/EngineResult.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

EngineResult OpaqueSegmentOdd(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                              std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                              std::int16_t& Size, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                              std::int16_t StripTop, DiscRow& discRow);

EngineResult MixingSegmentOdd(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                              std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                              std::int16_t& Size, std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green,
                              std::uint8_t Blue, std::int16_t StripTop, DiscRow& discRow);

EngineResult OpaqueSegmentEven(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                               std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                               std::int16_t& Size, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                               std::int16_t StripTop, DiscRow& discRow);

EngineResult MixingSegmentEven(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                               std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                               std::int16_t& Size, std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green,
                               std::uint8_t Blue, std::int16_t StripTop, DiscRow& discRow);

}  // namespace pelluma
