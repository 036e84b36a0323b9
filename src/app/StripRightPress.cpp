// The right button in the palette strip: the mixture becomes a new tube or replaces an added
// one, and the last stroke still in the point buffer is taken back.
#include "app/ScribbleWindow.h"
#include "palette/StripHit.h"

namespace pelluma {

void ScribbleWindow::StripRightPress(int col) {
  DrawingSurface& dc = HeldSurface();
  DrawStripBackgroundOn(dc);
  ScratchIndex = std::uint8_t(TubeCount + 1);
  PlaceTube(col);
  MakeSlotObjects(MixtureSlot, ColourOf(Slots[MixtureSlot]));
  DrawStripColumns(dc);
  LeftPainting = false;
  if (Recorder.PointCount() != 0) {
    UndoShown = true;
    if (const auto firstChanged = Edits.TakeBack(*Picture, Recorder)) ShowRecordedPicture(*firstChanged);
  }
  DrawPanelIndicators(dc);
  MarkedSlot = CurrentSlot;
  DrawSelectionMarkOn(dc, CurrentSlot);
}

void ScribbleWindow::ShowRecordedPicture(int firstChanged) {
  if (!Recorded) Recorded = std::make_unique<RecordedCanvas>(Discs, Layout.StripTop, ClientWidth, ClientHeight);
  Recorded->Rewind(firstChanged);
  Recorded->Show(*Picture, Recorder, Host().ClientPixels());
  Journal.RecordsReplaced(firstChanged);
  RecordStep();
}

void ScribbleWindow::PlaceTube(int col) {
  switch (RightPressTubeStep(col, TubeCount, TubeLimit)) {
    case TubeStep::Add: {
      // The scratch slot already holds the mixture: it becomes the new last tube.
      TubePlaced = true;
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
      TubeRefused = true;
      break;
  }
}

void ScribbleWindow::ReplaceTube(int slot) {
  TubePlaced = true;
  PaintSlot& scratch = Slots[ScratchIndex];
  scratch.BrushSize = Slots[MixtureSlot].Level;
  MakeSlotObjects(slot, ColourOf(scratch));
  CopyPaint(scratch, Slots[slot]);
  Slots[slot].BrushSize = scratch.BrushSize;  // DrawnLevel and Level stay the tube's own
}

}  // namespace pelluma
