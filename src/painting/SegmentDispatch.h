// The two engine dispatchers, one per paint family: each hands the step to the odd- or the
// even-diameter engine with a private copy of the dab's disc-table row.
#pragma once
#include <cstdint>

#include "engines/SegmentEngines.h"
#include "painting/DiscTable.h"

namespace pelluma {

// Size is the brush size limited to 253; the result is the engine's, 1 asking the caller to
// stamp the full dab at (X, Y).
EngineResult OpaqueSegment(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1, std::int16_t Y1,
                           std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3, std::int16_t Size,
                           std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::int16_t StripTop,
                           const DiscTable& discs);

EngineResult MixingSegment(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1, std::int16_t Y1,
                           std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3, std::int16_t Size,
                           std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                           std::int16_t StripTop, const DiscTable& discs);

}  // namespace pelluma
