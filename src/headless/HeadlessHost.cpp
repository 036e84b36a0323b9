/*
 * Runs one window without a display by standing in for a desktop's message loop. Create, Deliver
 * and Repaint hand control to the window and then to AfterMessage, which carries out what the
 * window asked for meanwhile. The window's calls to InvalidateClient and DestroyWindow only set
 * flags, so a repaint or destruction waits until the handler that asked for it has returned.
 * Message boxes that ask and file dialogs take their answers from queues, which must be filled
 * before the window asks.
 */
#include "headless/HeadlessHost.h"

namespace pelluma {

HeadlessHost::HeadlessHost(int clientWidth, int clientHeight, std::ostream& messageLog)
    : pixels_(clientWidth, clientHeight), log_(messageLog) {}

// The window goes first, while the host it stops its timer on is still whole.
HeadlessHost::~HeadlessHost() { window_.reset(); }

void HeadlessHost::Create(std::unique_ptr<FrameWindow> window) {
  window_ = std::move(window);
  window_->AttachHost(*this);
  window_->SetupWindow();
  // Set-up may already have asked for destruction; the window then goes without a first paint.
  if (destroyRequested_) {
    AfterMessage();
    return;
  }
  paintPending_ = erasePending_ = true;  // the first exposure of the shown window
  AfterMessage();
}

void HeadlessHost::Deliver(const Message& message) {
  if (!window_) return;
  window_->Dispatch(message);
  AfterMessage();
}

void HeadlessHost::Repaint() {
  if (!window_) return;
  paintPending_ = erasePending_ = true;
  AfterMessage();
}

void HeadlessHost::AfterMessage() {
  if (window_ && paintPending_ && !destroyRequested_) {
    // Both flags are cleared before the dispatch, so an invalidation made while painting stays
    // pending for the next call instead of being lost.
    paintPending_ = false;
    const bool erase = erasePending_;
    if (erase) pixels_.Fill(White);
    erasePending_ = false;
    ++repaints_;
    window_->Dispatch(Message{WM_PAINT, std::uint16_t(erase), 0});
  }
  // Tested after the paint, because the paint handler may itself ask for destruction.
  if (destroyRequested_) {
    destroyRequested_ = false;
    window_.reset();  // the window's destructor runs here
    timerActive_ = false;
  }
}

bool HeadlessHost::SetTimer(int, int periodMs) {
  if (refuseTimer_) return false;
  timerActive_ = true;
  timerPeriod_ = periodMs;
  return true;
}

void HeadlessHost::KillTimer(int) { timerActive_ = false; }

MessageBoxResult HeadlessHost::MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) {
  log_ << "message: " << caption << ": " << text << '\n';
  // A box with only an OK button takes nothing from the queue, so queued answers go to real
  // questions alone.
  if (style.buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
  if (answers_.empty())
    throw UnansweredPrompt("a message box asks \"" + std::string(text) + "\" and no answer is queued");
  const MessageBoxResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> HeadlessHost::RunFileDialog(FileDialogKind kind, std::string_view initialText) {
  // An export is a save dialog.
  log_ << "dialog: " << (kind == FileDialogKind::Open ? "open" : "saveas") << ": " << initialText << '\n';
  if (choices_.empty()) throw UnansweredPrompt("a file dialog is shown and no choice is queued");
  auto choice = std::move(choices_.front());
  choices_.pop_front();
  return choice;
}

void HeadlessHost::StartTask(std::unique_ptr<BackgroundTask> task) {
  const std::atomic<bool> cancel{cancelTasks_};
  task->Run(cancel);
  if (!cancelTasks_) task->Finish();  // a discarded task's finish never comes
}

void HeadlessHost::InvalidateClient(bool erase) {
  paintPending_ = true;
  // Erase requests add up: a call with true and then one with false still erase at the one repaint
  // that serves both.
  erasePending_ = erasePending_ || erase;
}

void HeadlessHost::SetTitle(std::string_view title, bool modified) {
  title_ = title;
  modified_ = modified;
}

std::string HeadlessHost::Title() const {
  // The text "a[*]b" is shown as "a*b" while modified and as "ab" otherwise.
  const std::size_t at = title_.find("[*]");
  if (at == std::string::npos) return title_;
  // Built piece by piece: GCC 12 warns for nothing (-Wrestrict) on replace with a literal.
  std::string shown = title_.substr(0, at);
  if (modified_) shown += '*';
  shown += title_.substr(at + 3);
  return shown;
}

void HeadlessHost::EnableCommand(std::uint16_t command, bool enabled) {
  if (enabled)
    disabled_.erase(command);
  else
    disabled_.insert(command);
}

}  // namespace pelluma
