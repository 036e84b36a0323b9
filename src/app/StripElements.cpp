// The strip's elements drawn with the window's own pens and brushes, and the making of them.
#include <algorithm>

#include "app/ScribbleWindow.h"
#include "palette/Mixture.h"
#include "palette/StripDrawing.h"

namespace pelluma {
namespace {

Pen PaperPenOf(const ScribbleWindow& w) {
  const RgbBytes c = w.PaperColour;
  return w.PaperPen.value_or(CreatePen(Rgb(c.Red, c.Green, c.Blue)));
}

Brush PaperBrushOf(const ScribbleWindow& w) {
  const RgbBytes c = w.PaperColour;
  return w.PaperBrush.value_or(CreateSolidBrush(PaletteRgb(c.Red, c.Green, c.Blue)));
}

}  // namespace

StripInk ScribbleWindow::InkFor(int slot) const {
  if (const auto& ink = SlotInk[slot]) return *ink;
  return MakeStripInk(ColourOf(Slots[slot]));
}

void ScribbleWindow::MakeSlotObjects(int slot, RgbBytes colour) {
  SlotInk[slot] = MakeStripInk(colour);
  // The level press on column 0 remakes the mixture's objects only when its colour differs
  // from this, so it has to follow every remaking, not just that press's own.
  if (slot == MixtureSlot) MixtureBrushColour = colour;
}

void ScribbleWindow::DrawStripBackgroundOn(DrawingSurface& dc) {
  DrawStripBackground(dc, Layout, BackgroundBrush.value_or(CreateSolidBrush(White)));
}

void ScribbleWindow::DrawStripColumns(DrawingSurface& dc) {
  BarExtra = std::int16_t(BarExtraFor(MixtureSlot, Slots[MixtureSlot]));
  DrawMixtureColumn(dc, Layout, Slots[MixtureSlot], InkFor(MixtureSlot));
  const Pen paperPen = PaperPenOf(*this);
  for (int i = 1; i <= TubeCount; ++i) {
    BarExtra = std::int16_t(BarExtraFor(i, Slots[i]));
    DrawTubeColumn(dc, Layout, i, Slots[i], InkFor(i), paperPen);
  }
}

void ScribbleWindow::DrawSlotSwatch(DrawingSurface& dc, int slot) { DrawSwatch(dc, Layout, slot, Slots[slot]); }

void ScribbleWindow::DrawWaterPanelOn(DrawingSurface& dc) { DrawWaterPanel(dc, Layout, InkFor(WaterSlot)); }

void ScribbleWindow::DrawPanelIndicators(DrawingSurface& dc) {
  const StripInk water = InkFor(WaterSlot);
  if (UndoShown) DrawUndoIndicator(dc, Layout, water);
  if (JoinMode) DrawJoinIndicator(dc, Layout, water);
}

void ScribbleWindow::DrawSelectionMarkOn(DrawingSurface& dc, int slot) {
  DrawSelectionMark(dc, Layout, slot, InkFor(slot));
}

void ScribbleWindow::RedrawMixture(DrawingSurface& dc) {
  DrawSwatch(dc, Layout, MixtureSlot, Slots[MixtureSlot]);
  DrawPureSwatch(dc, Layout, Slots[MixtureSlot]);
  DrawSelectionMark(dc, Layout, CurrentSlot, InkFor(CurrentSlot));  // the swatch may have covered it
  PaintMixtureBarInside(dc, Layout, Slots[MixtureSlot]);
}

void ScribbleWindow::ChangeLevel(int slot, std::uint8_t level) {
  DrawingSurface& dc = HeldSurface();
  PaintSlot& paint = Slots[slot];
  // What is on screen is DrawnLevel after a press or drag but Level after a full redraw, which
  // leaves DrawnLevel as it was; the taller of the two covers both.
  const int shown = std::max(paint.DrawnLevel, paint.Level);
  paint.Level = level;
  ShowSlotLevel(dc, Layout, slot, paint, InkFor(slot), shown, PaperPenOf(*this), PaperBrushOf(*this));
  paint.DrawnLevel = level;
  if (slot != MixtureSlot) {
    RecomputeMixture(Slots, TubeCount, TubeLimit, PaperColour);
    RedrawMixture(dc);
  }
}

DrawingSurface& ScribbleWindow::HeldSurface() {
  if (!LiveSurface) LiveSurface = GetDC();
  return *LiveSurface;
}

}  // namespace pelluma
