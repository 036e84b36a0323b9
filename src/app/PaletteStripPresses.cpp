// What presses and drags in the palette strip do to it: choosing a paint, switching joined
// strokes, setting levels, and the mixture placed as a tube by a right press.
#include <algorithm>

#include "app/PaletteStrip.h"
#include "palette/Mixture.h"
#include "palette/StripDrawing.h"

namespace pelluma {

void PaletteStrip::Choose(DrawingSurface& dc, int slot) {
  CurrentSlot = std::uint8_t(slot);
  DrawSlotSwatch(dc, MarkedSlot);  // takes the old mark away
  DrawSelectionMarkOn(dc, CurrentSlot);
  MarkedSlot = CurrentSlot;
}

void PaletteStrip::SwitchJoinMode(DrawingSurface& dc) {
  JoinMode = !JoinMode;
  DrawWaterPanelOn(dc);
  DrawPanelIndicators(dc);
}

void PaletteStrip::TakeLevelColumn(int col) {
  LevelColumn = std::uint8_t(col);
  BarExtra = std::int16_t(BarExtraFor(col, Slots[col]));
}

void PaletteStrip::ChangeLevel(DrawingSurface& dc, int slot, std::uint8_t level) {
  PaintSlot& paint = Slots[slot];
  // What is on screen is DrawnLevel after a press or drag but Level after a full redraw, which
  // leaves DrawnLevel as it was; the taller of the two covers both.
  const int shown = std::max(paint.DrawnLevel, paint.Level);
  paint.Level = level;
  ShowSlotLevel(dc, Layout, slot, paint, InkFor(slot), shown, PaperPenOrNew(), PaperBrushOrNew());
  paint.DrawnLevel = level;
  if (slot != MixtureSlot) {
    RecomputeMixture(Slots, TubeCount, TubeLimit, PaperColour);
    RedrawMixture(dc);
  }
}

TubeStep PaletteStrip::PlaceTube(DrawingSurface& dc, int col) {
  DrawStripBackgroundOn(dc);
  ScratchIndex = std::uint8_t(TubeCount + 1);
  const TubeStep step = RightPressTubeStep(col, TubeCount, TubeLimit);
  switch (step) {
    case TubeStep::Add: {
      // The scratch slot already holds the mixture: it becomes the new last tube.
      ++TubeCount;
      PaintSlot& tube = Slots[TubeCount];
      tube.BrushSize = Slots[MixtureSlot].Level;
      MakeSlotObjects(TubeCount, ColourOf(tube));
      ScratchIndex = std::uint8_t(TubeCount + 1);
      CopyPaint(tube, Slots[ScratchIndex]);
      break;
    }
    case TubeStep::Replace:  // in a full box the watery basic tubes and the scratch slot too
      ReplaceTube(col);
      break;
    case TubeStep::Refuse:  // the mixture, the water and the basic tubes stay
      break;
  }
  MakeSlotObjects(MixtureSlot, ColourOf(Slots[MixtureSlot]));
  DrawStripColumns(dc);
  return step;
}

void PaletteStrip::ReplaceTube(int slot) {
  PaintSlot& scratch = Slots[ScratchIndex];
  scratch.BrushSize = Slots[MixtureSlot].Level;
  MakeSlotObjects(slot, ColourOf(scratch));
  CopyPaint(scratch, Slots[slot]);
  Slots[slot].BrushSize = scratch.BrushSize;  // DrawnLevel and Level stay the tube's own
}

void PaletteStrip::DrawMarks(DrawingSurface& dc) {
  DrawPanelIndicators(dc);
  MarkedSlot = CurrentSlot;
  DrawSelectionMarkOn(dc, CurrentSlot);
}

}  // namespace pelluma
