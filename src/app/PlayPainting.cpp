// View ▸ Play Painting: the canvas cleared and the picture painted again on the window's timer,
// over the chosen time; any press, key or menu command ends it at once with the whole picture
// shown. Nothing of the picture, the point buffer or the stroke state changes meanwhile.
#include "app/Playback.h"
#include "app/ScribbleWindow.h"

namespace pelluma {
namespace {

constexpr int TimerPeriodMs = 50;  // the window's timer (SetupWindow)

}  // namespace

void ScribbleWindow::CmViewPlay(const Message&) {
  // A drag in progress is not interrupted; a play in progress was stopped by the command.
  if (stroke_.ButtonHeld() || !timerRunning_) return;
  std::optional<StrokeRecord> pending = session_.Recorder.PendingRecord();
  if (!Playback::HasPaintedPoints(*session_.Picture, pending)) return;
  const std::int64_t ticks = std::int64_t(playSeconds_) * 1000 / TimerPeriodMs;
  playing_ = std::make_unique<Playback>(Host().ClientPixels(), discs_, std::int16_t(strip_.Layout.StripTop),
                                        *session_.Picture, std::move(pending), ticks);
}

void ScribbleWindow::CmPlayPace(const Message& m) {
  playSeconds_ = m.wParam == CM_PLAYPACE5 ? 5 : m.wParam == CM_PLAYPACE30 ? 30 : 10;
}

bool ScribbleWindow::CommandChecked(std::uint16_t command) const {
  return (command == CM_PLAYPACE5 && playSeconds_ == 5) || (command == CM_PLAYPACE10 && playSeconds_ == 10) ||
         (command == CM_PLAYPACE30 && playSeconds_ == 30);
}

void ScribbleWindow::StopPlay(bool showPicture) {
  if (!playing_) return;
  if (showPicture) playing_->Restore();
  playing_.reset();
}

void ScribbleWindow::AdvancePlay() {
  // At its end the canvas shows the whole replay already: the exact picture, also where the
  // canvas had left out steps of a drag that came while the strip waited for its redraw.
  if (playing_ && !playing_->Tick()) StopPlay(false);
}

bool ScribbleWindow::EndsPlay(const Message& m) {
  if (!playing_) return false;
  const bool press = m.id == WM_LBUTTONDOWN || m.id == WM_RBUTTONDOWN || m.id == WM_KEYDOWN;
  if (!press && m.id != WM_COMMAND) return false;
  StopPlay(true);
  // The press or key that stops the play paints nothing; Play Painting itself only stops it;
  // any other command is carried out.
  return press || m.wParam == CM_VIEWPLAY;
}

}  // namespace pelluma
