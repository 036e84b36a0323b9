/*
 * Goes over the levels twice: the tubes' alone give the colour, the tubes' and the water's
 * together give the dilution.
 */
#include "palette/Mixture.h"

#include <cstdint>

namespace pelluma {

void RecomputeMixture(SlotArray& slots, int tubeCount, int tubeLimit, RgbBytes paperColour) {
  std::int32_t total = 0;
  int contributing = 0;
  for (int k = 2; k <= tubeCount; ++k) {
    if (slots[k].Level != 0) {
      total += slots[k].Level;
      ++contributing;
    }
  }
  PaintSlot& scratch = slots[tubeCount + 1];
  auto component = [&](std::uint8_t PaintSlot::*channel, std::uint8_t paper) -> std::uint8_t {
    // With no tube in the mixture there is nothing to average, and the division below would be by
    // zero.
    if (total == 0) return paper;
    std::int32_t sum = 0;
    for (int k = 2; k <= tubeCount; ++k)
      if (slots[k].Level != 0) sum += std::int32_t(slots[k].Level) * (slots[k].*channel);
    const std::int32_t q = sum / total;  // a weighted mean, so 0..255
    // A single tube keeps its exact colour. Two tubes at levels 10 and 30 with reds 200 and 100
    // give 5000 / 40 = 125, then MixCurve[125].
    return contributing == 1 ? std::uint8_t(q) : MixCurve[q];
  };
  scratch.Red = component(&PaintSlot::Red, paperColour.Red);
  scratch.Green = component(&PaintSlot::Green, paperColour.Green);
  scratch.Blue = component(&PaintSlot::Blue, paperColour.Blue);

  // The water counts towards how watery the mixture is, never towards its colour.
  std::int32_t weightedDilution = 0;
  for (int k = 1; k <= tubeCount; ++k)
    if (slots[k].Level != 0 && slots[k].Dilution != 0)
      weightedDilution += std::int32_t(slots[k].Dilution) * slots[k].Level;
  // Water of dilution 255 at level 10 with an opaque tube at level 30 gives 2550 / 40 = 63.75,
  // stored as 64.
  const std::int32_t t = total + slots[WaterSlot].Level;
  if (t <= 0)
    scratch.Dilution = 0;
  else if (t * 255 <= weightedDilution)
    scratch.Dilution = 255;
  else
    scratch.Dilution = std::uint8_t((weightedDilution + t - 1) / t);  // the ceiling of W / T

  // When tubeCount equals tubeLimit, scratch is itself the mirror slot and the second copy changes
  // nothing.
  CopyPaint(scratch, slots[MixtureSlot]);
  CopyPaint(scratch, slots[tubeLimit + 1]);
}

}  // namespace pelluma
