// The timer handler and the full redraw of the palette strip it makes when the strip is dirty.
#include <chrono>

#include "app/ScribbleWindow.h"

namespace pelluma {
namespace {

// Of the 50 ms between two ticks.
constexpr auto IdleReplayTime = std::chrono::milliseconds(8);

}  // namespace

void ScribbleWindow::EvTimer(const Message&) {
  if (StripDirty) StripRedraw();
  AdvancePlay();
  ReportJournalFailure();
  // Idle time keeps the recorded canvas up with the records painting stored, a few at a tick,
  // so that an undo replays little.
  if (LeftDown || RightDown || Picture->Count() == 0) return;
  if (!Recorded) Recorded = std::make_unique<RecordedCanvas>(Discs, Layout.StripTop, ClientWidth, ClientHeight);
  Recorded->CatchUp(*Picture, std::chrono::steady_clock::now() + IdleReplayTime);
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
  const std::optional<JournalPalette> recovered = std::exchange(RecoveredStrip, std::nullopt);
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

  if (!buttonHeld) Host().ReleaseCapture();
  StripDirty = false;
  // The redraw remakes the mixture's pens, and follows a command or repaint that cleared the
  // indicators: the strip as now shown is what a recovery brings back.
  RecordStripChange();
}

}  // namespace pelluma
