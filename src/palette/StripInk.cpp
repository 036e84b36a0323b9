/*
 * Derives from a slot's colour and dilution what the strip needs to draw it.
 */
#include "palette/StripInk.h"

#include "surface/MixRule.h"

namespace pelluma {

Colour OutlineColour(RgbBytes c) {
  // The cast wraps round: 200 becomes 72 and 0 becomes 128.
  return Rgb(std::uint8_t(c.Red + 128), std::uint8_t(c.Green + 128), std::uint8_t(c.Blue + 128));
}

StripInk MakeStripInk(RgbBytes c) {
  return {CreateSolidBrush(PaletteRgb(c.Red, c.Green, c.Blue)), CreatePen(Rgb(c.Red, c.Green, c.Blue)),
          CreatePen(OutlineColour(c))};
}

int BarExtraFor(int slot, const PaintSlot& paint) {
  if (slot == MixtureSlot) return 4;
  if (paint.Dilution == 0) return 0;
  // Runs from 2 at dilution 1 to 4 at 255; ShowSlotLevel's erasing box is just wide enough for 4.
  return paint.Dilution / 90 + 2;
}

RgbBytes ThinnedColour(const PaintSlot& paint, Colour ground) {
  const unsigned w = paint.Dilution;
  return {MixChannel(w, RedOf(ground), paint.Red), MixChannel(w, GreenOf(ground), paint.Green),
          MixChannel(w, BlueOf(ground), paint.Blue)};
}

}  // namespace pelluma
