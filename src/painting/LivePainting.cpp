#include "painting/LivePainting.h"

#include "painting/PixelOps.h"

namespace pelluma {
namespace {

StrokePaint PaintOf(const PaintSlot& s) { return {s.Dilution, s.Red, s.Green, s.Blue, s.BrushSize}; }

WateryMix SlotMix(const PaintSlot& slot) { return WateryMix({slot.Dilution, slot.Red, slot.Green, slot.Blue}); }

}  // namespace

void PaintFirstDab(const PaintTarget& target, const PaintSlot& slot, std::int16_t X, std::int16_t Y) {
  PaintStartDab(target, PaintOf(slot), SlotMix(slot), X, Y);
}

void PaintLiveStep(const PaintTarget& target, const PaintSlot& slot, const LiveStep& step, std::int16_t X,
                   std::int16_t Y, SegmentDelta& delta) {
  // The strip redraw is due; opaque paint waits for it, watery paint does not.
  if (slot.Dilution == 0 && step.StripDirty) return;
  PaintStep(target, PaintOf(slot), SlotMix(slot), step.StrokeJoined, step.History, X, Y, delta);
}

}  // namespace pelluma
