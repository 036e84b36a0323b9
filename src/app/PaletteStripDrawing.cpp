// The palette strip drawn with its own pens and brushes: the making of them, every element, and
// the whole strip as the timer's redraw draws it.
#include <utility>

#include "app/PaletteStrip.h"
#include "palette/StripDrawing.h"

namespace pelluma {

Pen PaletteStrip::PaperPenOrNew() const {
  const RgbBytes c = PaperColour;
  return PaperPen.value_or(CreatePen(Rgb(c.Red, c.Green, c.Blue)));
}

Brush PaletteStrip::PaperBrushOrNew() const {
  const RgbBytes c = PaperColour;
  return PaperBrush.value_or(CreateSolidBrush(PaletteRgb(c.Red, c.Green, c.Blue)));
}

StripInk PaletteStrip::InkFor(int slot) const {
  if (const auto& ink = SlotInk[slot]) return *ink;
  return MakeStripInk(ColourOf(Slots[slot]));
}

void PaletteStrip::MakeSlotObjects(int slot, RgbBytes colour) {
  SlotInk[slot] = MakeStripInk(colour);
  // The level press on column 0 remakes the mixture's objects only when its colour differs
  // from this, so it has to follow every remaking, not just that press's own.
  if (slot == MixtureSlot) MixtureBrushColour = colour;
}

void PaletteStrip::DrawStripBackgroundOn(DrawingSurface& dc) const {
  DrawStripBackground(dc, Layout, BackgroundBrush.value_or(CreateSolidBrush(White)));
}

void PaletteStrip::DrawStripColumns(DrawingSurface& dc) {
  BarExtra = std::int16_t(BarExtraFor(MixtureSlot, Slots[MixtureSlot]));
  DrawMixtureColumn(dc, Layout, Slots[MixtureSlot], InkFor(MixtureSlot));
  const Pen paperPen = PaperPenOrNew();
  for (int i = 1; i <= TubeCount; ++i) {
    BarExtra = std::int16_t(BarExtraFor(i, Slots[i]));
    DrawTubeColumn(dc, Layout, i, Slots[i], InkFor(i), paperPen);
  }
}

void PaletteStrip::DrawSlotSwatch(DrawingSurface& dc, int slot) const { DrawSwatch(dc, Layout, slot, Slots[slot]); }

void PaletteStrip::DrawWaterPanelOn(DrawingSurface& dc) const { DrawWaterPanel(dc, Layout, InkFor(WaterSlot)); }

void PaletteStrip::DrawPanelIndicators(DrawingSurface& dc) const {
  const StripInk water = InkFor(WaterSlot);
  if (UndoShown) DrawUndoIndicator(dc, Layout, water);
  if (JoinMode) DrawJoinIndicator(dc, Layout, water);
}

void PaletteStrip::DrawSelectionMarkOn(DrawingSurface& dc, int slot) const {
  DrawSelectionMark(dc, Layout, slot, InkFor(slot));
}

void PaletteStrip::RedrawMixture(DrawingSurface& dc) const {
  DrawSwatch(dc, Layout, MixtureSlot, Slots[MixtureSlot]);
  DrawPureSwatch(dc, Layout, Slots[MixtureSlot]);
  DrawSelectionMarkOn(dc, CurrentSlot);  // the swatch may have covered it
  PaintMixtureBarInside(dc, Layout, Slots[MixtureSlot]);
}

void PaletteStrip::Redraw(DrawingSurface& dc, const std::optional<JournalPalette>& recovered) {
  PaperColour = ColourOf(Slots[WaterSlot]);
  const RgbBytes paper = PaperColour;
  BackgroundBrush = CreateSolidBrush(PaletteRgb(paper.Red, paper.Green, paper.Blue));
  DrawStripBackgroundOn(dc);

  for (int i = 0; i <= TubeCount; ++i) MakeSlotObjects(i, ColourOf(Slots[i]));
  if (recovered) MakeSlotObjects(MixtureSlot, recovered->MixtureInk);
  ScratchIndex = std::uint8_t(TubeCount + 1);
  PaperPen = CreatePen(Rgb(paper.Red, paper.Green, paper.Blue));
  PaperBrush = CreateSolidBrush(PaletteRgb(paper.Red, paper.Green, paper.Blue));

  DrawStripColumns(dc);
  if (recovered) {
    // A level press on a tube repaints the mixture's swatches and the inside of its bar in the
    // new mixture and leaves the pens: so was it shown. The indicators are otherwise off here
    // (a repaint or a command has just cleared them).
    if (recovered->MixtureInk != ColourOf(Slots[MixtureSlot])) RedrawMixture(dc);
    DrawPanelIndicators(dc);
  }
  MarkedSlot = CurrentSlot;
  DrawSelectionMarkOn(dc, CurrentSlot);
  StripDirty = false;
}

}  // namespace pelluma
