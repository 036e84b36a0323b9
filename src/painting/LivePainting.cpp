#include "painting/LivePainting.h"

#include "painting/PixelOps.h"

namespace pelluma {
namespace {

WateryMix SlotMix(const PaintSlot& slot) { return WateryMix({slot.Dilution, slot.Red, slot.Green, slot.Blue}); }

PaintTarget TargetOf(const LiveCanvas& canvas) { return {canvas.Surface, canvas.Discs, canvas.StripTop}; }

}  // namespace

void MixPixel(const LiveCanvas& canvas, std::int16_t X, std::int16_t Y, const PaintSlot& slot) {
  ApplyPixel(canvas.Surface.Pixels(), X, Y, SlotMix(slot));
}

void PaintFirstDab(const LiveCanvas& canvas, const PaintSlot& slot, std::int16_t X, std::int16_t Y) {
  PaintStartDab(TargetOf(canvas), StrokePaintOf(slot), SlotMix(slot), X, Y);
}

void PaintLiveStep(const LiveCanvas& canvas, const PaintSlot& slot, const LiveStep& step, std::int16_t X,
                   std::int16_t Y, SegmentDelta& delta) {
  // The strip redraw is due; opaque paint waits for it, watery paint does not.
  if (slot.Dilution == 0 && step.StripDirty != 0) return;
  PaintStep(TargetOf(canvas), StrokePaintOf(slot), SlotMix(slot), step.StrokeJoined == 1, step.History, X, Y, delta);
}

}  // namespace pelluma
