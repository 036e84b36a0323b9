// The colours the strip shows a slot in: its brush and pens, the outline colour that stands out
// against the paint, the watery width of its level bar, and its paint thinned over the ground.
#pragma once
#include "palette/PaintSlot.h"
#include "surface/DrawingObjects.h"

namespace pelluma {

// The three objects each slot is drawn with.
struct StripInk {
  Brush brush;  // the slot's colour (palette-relative)
  Pen pen;      // the slot's colour
  Pen outline;  // every component shifted by 128, so the outline contrasts with the paint
};

// ((Red + 128) mod 256, (Green + 128) mod 256, (Blue + 128) mod 256) as a plain pen colour.
Colour OutlineColour(RgbBytes colour);
StripInk MakeStripInk(RgbBytes colour);

// How much wider than an opaque paint's the slot's level bar is: 4 for the mixture, 0 for
// opaque paint, Dilution div 90 + 2 for watery paint.
int BarExtraFor(int slot, const PaintSlot& paint);

// The paint as it looks laid over `ground` (a pixel read back from the surface): each component
// is (Dilution x ground + 8 x paint) div (Dilution + 8).
RgbBytes ThinnedColour(const PaintSlot& paint, Colour ground);

}  // namespace pelluma
