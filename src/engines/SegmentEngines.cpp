#include "engines/SegmentEngines.h"

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"

namespace pelluma {

EngineResult OpaqueSegmentOdd(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                              std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                              std::int16_t& Size, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                              std::int16_t StripTop, DiscRow& discRow) {
  OpaqueRuns runs(surface, Red, Green, Blue, StripTop);
  return OddSegmentEngine(runs, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, StripTop, discRow);
}

EngineResult MixingSegmentOdd(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                              std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                              std::int16_t& Size, std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green,
                              std::uint8_t Blue, std::int16_t StripTop, DiscRow& discRow) {
  MixingRuns runs(surface, Dilution, Red, Green, Blue, StripTop);
  return OddSegmentEngine(runs, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, StripTop, discRow);
}

EngineResult OpaqueSegmentEven(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                               std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                               std::int16_t& Size, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                               std::int16_t StripTop, DiscRow& discRow) {
  OpaqueRuns runs(surface, Red, Green, Blue, StripTop);
  return EvenSegmentEngine(runs, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, StripTop, discRow);
}

EngineResult MixingSegmentEven(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1,
                               std::int16_t Y1, std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3,
                               std::int16_t& Size, std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green,
                               std::uint8_t Blue, std::int16_t StripTop, DiscRow& discRow) {
  MixingRuns runs(surface, Dilution, Red, Green, Blue, StripTop);
  return EvenSegmentEngine(runs, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, StripTop, discRow);
}

}  // namespace pelluma
