#include "painting/SegmentDispatch.h"

namespace pelluma {
namespace {

// The engines use entry 2 of their row as scratch, so each call gets its own copy.
DiscRow RowCopy(const DiscTable& discs, std::int16_t size) { return discs[(size - 1) / 2]; }

}  // namespace

EngineResult OpaqueSegment(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1, std::int16_t Y1,
                           std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3, std::int16_t Size,
                           std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, std::int16_t StripTop,
                           const DiscTable& discs) {
  DiscRow row = RowCopy(discs, Size);
  if (Size % 2 == 1) return OpaqueSegmentOdd(surface, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, Red, Green, Blue, StripTop, row);
  return OpaqueSegmentEven(surface, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, Red, Green, Blue, StripTop, row);
}

EngineResult MixingSegment(DrawingSurface& surface, std::int16_t X, std::int16_t Y, std::int16_t X1, std::int16_t Y1,
                           std::int16_t X2, std::int16_t Y2, std::int16_t X3, std::int16_t Y3, std::int16_t Size,
                           std::uint8_t Dilution, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue,
                           std::int16_t StripTop, const DiscTable& discs) {
  DiscRow row = RowCopy(discs, Size);
  if (Size % 2 == 1)
    return MixingSegmentOdd(surface, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, Dilution, Red, Green, Blue, StripTop, row);
  return MixingSegmentEven(surface, X, Y, X1, Y1, X2, Y2, X3, Y3, Size, Dilution, Red, Green, Blue, StripTop, row);
}

}  // namespace pelluma
