// The mixture: slot 0's paint recomputed from the levels of the water and the tubes.
#pragma once
#include "palette/PaintSlot.h"

namespace pelluma {

// Writes the new mixture into the scratch slot (tubeCount + 1), then copies its dilution and
// colour into slot 0 and into the mirror slot (tubeLimit + 1). Slot 0's sizes and levels stay.
void RecomputeMixture(SlotArray& slots, int tubeCount, int tubeLimit, RgbBytes paperColour);

}  // namespace pelluma
