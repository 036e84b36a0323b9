// Painting while a button is held: the first dab of a press, each step of a drag, and the
// mixing pixel routine, all with the paint of one palette slot.
#pragma once
#include <cstdint>

#include "painting/PaintStep.h"
#include "painting/StrokeHistory.h"
#include "palette/PaintSlot.h"

namespace pelluma {

// A slot's paint as a stroke paints and records it: its first five bytes.
inline StrokePaint StrokePaintOf(const PaintSlot& s) { return {s.Dilution, s.Red, s.Green, s.Blue, s.BrushSize}; }

// The window's side of a live stroke: the surface the press holds.
struct LiveCanvas {
  DrawingSurface& Surface;
  const DiscTable& Discs;
  std::int16_t StripTop;
};

// The window fields one step reads besides the paint.
struct LiveStep {
  std::int16_t StripDirty = 0;
  std::int16_t StrokeJoined = 0;
  StrokeHistory History;
};

// Mixes the slot's paint into the pixel (X, Y).
void MixPixel(const LiveCanvas& canvas, std::int16_t X, std::int16_t Y, const PaintSlot& slot);

// The dab a press paints at once, even while the strip is waiting to be redrawn.
void PaintFirstDab(const LiveCanvas& canvas, const PaintSlot& slot, std::int16_t X, std::int16_t Y);

// One step of a drag to (X, Y). Opaque paint lays nothing down while StripDirty is set; the
// caller still records the point. delta is SegmentDx and SegmentDy.
void PaintLiveStep(const LiveCanvas& canvas, const PaintSlot& slot, const LiveStep& step, std::int16_t X,
                   std::int16_t Y, SegmentDelta& delta);

}  // namespace pelluma
