// The right button in the palette strip: the mixture becomes a new tube or replaces an added
// one, and the last stroke still in the point buffer is taken back.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::StripRightPress(int col, std::int16_t, std::int16_t) {
  DrawingSurface& dc = HeldSurface();
  DrawStripBackgroundOn(dc);
  ScratchIndex = std::uint8_t(TubeCount + 1);
  PlaceTube(col);
  MakeSlotObjects(MixtureSlot, ColourOf(Slots[MixtureSlot]));
  DrawStripColumns(dc);
  LeftPainting = 0;
  if (Recorder.PointCount() != 0) {
    UndoShown = 1;
    Recorder.RemoveLastStroke();  // the stroke stays on the canvas until the next repaint
  }
  DrawPanelIndicators(dc);
  MarkedSlot = CurrentSlot;
  DrawSelectionMarkOn(dc, CurrentSlot);
}

void ScribbleWindow::PlaceTube(int col) {
  if (TubeCount < TubeLimit) {
    if (col > TubeCount) {
      // The scratch slot already holds the mixture: it becomes the new last tube.
      TubePlaced = 1;
      ++TubeCount;
      PaintSlot& tube = Slots[TubeCount];
      tube.BrushSize = Slots[MixtureSlot].Level;
      MakeSlotObjects(TubeCount, ColourOf(tube));
      ScratchIndex = std::uint8_t(TubeCount + 1);
      CopyPaint(tube, Slots[ScratchIndex]);
    } else if (col <= LastBasicTube) {
      TubeRefused = 1;  // the mixture, the water and the basic tubes stay
    } else {
      ReplaceTube(col);
    }
    return;
  }
  // A full box: every tube but the opaque basic ones can be replaced, the scratch slot too.
  // Columns beyond it (only from positions outside the client area) have no slot.
  if (col >= 10 && col <= TubeLimit + 1)
    ReplaceTube(col);
  else
    TubeRefused = 1;
}

void ScribbleWindow::ReplaceTube(int slot) {
  TubePlaced = 1;
  PaintSlot& scratch = Slots[ScratchIndex];
  scratch.BrushSize = Slots[MixtureSlot].Level;
  MakeSlotObjects(slot, ColourOf(scratch));
  CopyPaint(scratch, Slots[slot]);
  Slots[slot].BrushSize = scratch.BrushSize;  // DrawnLevel and Level stay the tube's own
}

}  // namespace pelluma
