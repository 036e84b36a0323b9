// The timer handler: the full redraw of the palette strip when it is dirty, the play's next
// frame, a journal failure told, and idle replay for the recorded canvas.
#include <chrono>

#include "app/ScribbleWindow.h"

namespace pelluma {
namespace {

// Of the 50 ms between two ticks.
constexpr auto IdleReplayTime = std::chrono::milliseconds(8);

}  // namespace

void ScribbleWindow::EvTimer(const Message&) {
  if (strip_.StripDirty) StripRedraw();
  AdvancePlay();
  ReportJournalFailure();
  // Idle time keeps the recorded canvas up with the records painting stored, a few at a tick,
  // so that an undo replays little.
  if (stroke_.ButtonHeld() || session_.Picture->Count() == 0 || session_.PrimingRepaints > 0) return;
  session_.RecordedCanvasOn(discs_, strip_.Layout.StripTop)
      .CatchUp(*session_.Picture, std::chrono::steady_clock::now() + IdleReplayTime);
}

void ScribbleWindow::StripRedraw() {
  stroke_.StopPainting();
  // The redraw draws on a surface of its own. A drag in progress keeps the surface and the
  // capture it holds: taking the capture here and giving it back would end the drag's.
  const bool buttonHeld = stroke_.ButtonHeld();
  if (!buttonHeld) Host().SetCapture();
  DrawingSurface dc = GetDC();
  strip_.Redraw(dc, std::exchange(session_.RecoveredStrip, std::nullopt));
  if (!buttonHeld) Host().ReleaseCapture();
  // The redraw remakes the mixture's pens, and follows a command or repaint that cleared the
  // indicators: the strip as now shown is what a recovery brings back.
  RecordStripChange();
}

}  // namespace pelluma
