// The strip's elements drawn with the window's own pens and brushes, and the making of them.
#include <algorithm>

#include "app/ScribbleWindow.h"
#include "palette/Mixture.h"
#include "palette/StripDrawing.h"

namespace pelluma {
namespace {

StripLayout LayoutOf(const ScribbleWindow& w) {
  return {w.StripTop, w.TubeTop, w.TubeBottom, w.LevelBase, w.CanvasWidth, w.CanvasHeight};
}

StripInk InkOf(const ScribbleWindow& w, int slot) {
  const StripInk made = MakeStripInk(ColourOf(w.Slots[slot]));
  return {w.SlotBrush[slot].value_or(made.brush), w.SlotPen[slot].value_or(made.pen),
          w.SlotOutlinePen[slot].value_or(made.outline)};
}

Pen PaperPenOf(const ScribbleWindow& w) {
  const RgbBytes c = w.PaperColour;
  return w.PaperPen.value_or(CreatePen(Rgb(c.Red, c.Green, c.Blue)));
}

Brush PaperBrushOf(const ScribbleWindow& w) {
  const RgbBytes c = w.PaperColour;
  return w.PaperBrush.value_or(CreateSolidBrush(PaletteRgb(c.Red, c.Green, c.Blue)));
}

}  // namespace

void ScribbleWindow::MakeSlotObjects(int slot, RgbBytes colour) {
  const StripInk ink = MakeStripInk(colour);
  SlotBrush[slot].reset();
  SlotBrush[slot] = ink.brush;
  SlotPen[slot].reset();
  SlotPen[slot] = ink.pen;
  SlotOutlinePen[slot].reset();
  SlotOutlinePen[slot] = ink.outline;
  // The level press on column 0 remakes the mixture's objects only when its colour differs
  // from this, so it has to follow every remaking, not just that press's own.
  if (slot == MixtureSlot) MixtureBrushColour = colour;
}

void ScribbleWindow::DrawStripBackgroundOn(DrawingSurface& dc) {
  DrawStripBackground(dc, LayoutOf(*this), BackgroundBrush.value_or(CreateSolidBrush(White)));
}

void ScribbleWindow::DrawStripColumns(DrawingSurface& dc) {
  const StripLayout layout = LayoutOf(*this);
  BarExtra = std::int16_t(BarExtraFor(MixtureSlot, Slots[MixtureSlot]));
  DrawMixtureColumn(dc, layout, Slots[MixtureSlot], InkOf(*this, MixtureSlot));
  const Pen paperPen = PaperPenOf(*this);
  for (int i = 1; i <= TubeCount; ++i) {
    BarExtra = std::int16_t(BarExtraFor(i, Slots[i]));
    DrawTubeColumn(dc, layout, i, Slots[i], InkOf(*this, i), paperPen);
  }
}

void ScribbleWindow::DrawSlotSwatch(DrawingSurface& dc, int slot) { DrawSwatch(dc, LayoutOf(*this), slot, Slots[slot]); }

void ScribbleWindow::DrawWaterPanelOn(DrawingSurface& dc) { DrawWaterPanel(dc, LayoutOf(*this), InkOf(*this, WaterSlot)); }

void ScribbleWindow::DrawPanelIndicators(DrawingSurface& dc) {
  const StripLayout layout = LayoutOf(*this);
  const StripInk water = InkOf(*this, WaterSlot);
  if (UndoShown == 1) DrawUndoIndicator(dc, layout, water);
  if (JoinMode == 1) DrawJoinIndicator(dc, layout, water);
}

void ScribbleWindow::DrawSelectionMarkOn(DrawingSurface& dc, int slot) {
  DrawSelectionMark(dc, LayoutOf(*this), slot, InkOf(*this, slot));
}

void ScribbleWindow::RedrawMixture(DrawingSurface& dc) {
  const StripLayout layout = LayoutOf(*this);
  DrawSwatch(dc, layout, MixtureSlot, Slots[MixtureSlot]);
  DrawPureSwatch(dc, layout, Slots[MixtureSlot]);
  DrawSelectionMark(dc, layout, CurrentSlot, InkOf(*this, CurrentSlot));  // the swatch may have covered it
  PaintMixtureBarInside(dc, layout, Slots[MixtureSlot]);
}

void ScribbleWindow::ChangeLevel(int slot, std::uint8_t level) {
  DrawingSurface& dc = HeldSurface();
  PaintSlot& paint = Slots[slot];
  // What is on screen is DrawnLevel after a press or drag but Level after a full redraw, which
  // leaves DrawnLevel as it was; the taller of the two covers both.
  const int shown = std::max(paint.DrawnLevel, paint.Level);
  paint.Level = level;
  ShowSlotLevel(dc, LayoutOf(*this), slot, paint, InkOf(*this, slot), shown, PaperPenOf(*this), PaperBrushOf(*this));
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
