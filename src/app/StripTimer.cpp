// The timer handler and the full redraw of the palette strip it makes when the strip is dirty.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::EvTimer(const Message&) {
  if (StripDirty) StripRedraw();
  AdvancePlay();
  ReportJournalFailure();
}

void ScribbleWindow::StripRedraw() {
  LeftPainting = false;  // a drag in progress paints no more until the next press
  TubePlaced = false;
  TubeRefused = false;
  // The redraw draws on a surface of its own. A drag in progress keeps the surface and the
  // capture it holds: taking the capture here and giving it back would end the drag's.
  const bool buttonHeld = LeftDown || RightDown;
  if (!buttonHeld) Host().SetCapture();
  DrawingSurface dc = GetDC();

  PaperColour = ColourOf(Slots[WaterSlot]);
  const RgbBytes paper = PaperColour;
  BackgroundBrush = CreateSolidBrush(PaletteRgb(paper.Red, paper.Green, paper.Blue));
  DrawStripBackgroundOn(dc);

  for (int i = 0; i <= TubeCount; ++i) MakeSlotObjects(i, ColourOf(Slots[i]));
  ScratchIndex = std::uint8_t(TubeCount + 1);
  PaperPen = CreatePen(Rgb(paper.Red, paper.Green, paper.Blue));
  PaperBrush = CreateSolidBrush(PaletteRgb(paper.Red, paper.Green, paper.Blue));

  DrawStripColumns(dc);
  MarkedSlot = CurrentSlot;
  DrawSelectionMarkOn(dc, CurrentSlot);

  if (!buttonHeld) Host().ReleaseCapture();
  StripDirty = false;
}

}  // namespace pelluma
