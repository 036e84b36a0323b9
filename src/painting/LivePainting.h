// Painting while a button is held: the first dab of a press and each step of a drag, with the
// paint of one palette slot.
#pragma once
#include <cstdint>

#include "painting/PaintStep.h"
#include "painting/StrokeHistory.h"
#include "palette/PaintSlot.h"

namespace pelluma {

// The window fields one step reads besides the paint and its target (the surface the press
// holds).
struct LiveStep {
  bool StripDirty = false;
  bool StrokeJoined = false;
  StrokeHistory History;
};

// The dab a press paints at once, even while the strip is waiting to be redrawn.
void PaintFirstDab(const PaintTarget& target, const PaintSlot& slot, std::int16_t X, std::int16_t Y);

// One step of a drag to (X, Y). Opaque paint lays nothing down while StripDirty is set; the
// caller still records the point. delta is the window's Segment, which a 1-pixel step writes.
void PaintLiveStep(const PaintTarget& target, const PaintSlot& slot, const LiveStep& step, std::int16_t X,
                   std::int16_t Y, SegmentDelta& delta);

}  // namespace pelluma
