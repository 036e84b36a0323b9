// A host without a display: the client area is a plain pixel array, messages are delivered when
// the caller says so, message boxes are printed and answered from queues. Used by the tests and
// by pelluma-cli.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "framework/FrameWindow.h"
#include "framework/WindowHost.h"
#include "surface/PixelArray.h"

namespace pelluma {

// A message box that asks, or a file dialog, shown with no answer queued for it.
class UnansweredPrompt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessHost : public WindowHost {
 public:
  HeadlessHost(int clientWidth, int clientHeight, std::ostream& messageLog);
  ~HeadlessHost() override;

  void RefuseTimer(bool refuse) { refuseTimer_ = refuse; }
  void QueueAnswer(MessageBoxResult answer) { answers_.push_back(answer); }
  void QueueChoice(std::optional<std::string> path) { choices_.push_back(std::move(path)); }
  // Tasks run at once, as always, but told to stop from the start and discarded, as a
  // cancelled one is.
  void CancelTasks(bool cancel) { cancelTasks_ = cancel; }

  // Attaches the window, runs its set-up and, if it is still alive, its first repaint.
  void Create(std::unique_ptr<FrameWindow> window);
  // Delivers one message, then a repaint the window asked for, then a destruction it asked for.
  void Deliver(const Message& message);
  // An invalidation of the whole client area from outside: erase, then the window's repaint.
  void Repaint();
  // After the window was called outside a message: the repaint and destruction it asked for.
  void Flush() { AfterMessage(); }
  // A close from the system menu.
  void Close() { Deliver(Message{WM_CLOSE, 0, 0}); }

  bool Alive() const { return window_ != nullptr; }
  FrameWindow* Window() { return window_.get(); }
  bool TimerActive() const { return timerActive_; }
  int TimerPeriod() const { return timerPeriod_; }
  bool Captured() const { return captureDepth_ > 0; }
  int Repaints() const { return repaints_; }
  // The title as a desktop shows it: the placeholder "[*]" is "*" while modified, else nothing.
  std::string Title() const;

  // WindowHost
  PixelArray& ClientPixels() override { return pixels_; }
  bool SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  void SetCapture() override { ++captureDepth_; }
  void ReleaseCapture() override { captureDepth_ = 0; }
  MessageBoxResult MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) override;
  std::optional<std::string> RunFileDialog(FileDialogKind kind, std::string_view initialText) override;
  void InvalidateClient(bool erase) override;
  void SetTitle(std::string_view title, bool modified) override;
  void StartTask(std::unique_ptr<BackgroundTask> task) override;
  void EnableCommand(std::uint16_t command, bool enabled) override;
  bool CommandEnabled(std::uint16_t command) const { return !disabled_.contains(command); }
  void DestroyWindow() override { destroyRequested_ = true; }

 private:
  void AfterMessage();

  PixelArray pixels_;
  std::ostream& log_;
  std::unique_ptr<FrameWindow> window_;
  std::deque<MessageBoxResult> answers_;
  std::deque<std::optional<std::string>> choices_;
  bool refuseTimer_ = false;
  bool cancelTasks_ = false;
  bool timerActive_ = false;
  int timerPeriod_ = 0;
  int captureDepth_ = 0;
  bool paintPending_ = false;
  bool erasePending_ = false;
  bool destroyRequested_ = false;
  int repaints_ = 0;
  std::string title_;
  bool modified_ = false;
  std::set<std::uint16_t> disabled_;
};

}  // namespace pelluma
