// The Qt host: one top-level window with the File menu and the client view; implements the
// window's host interface with Qt widgets and delivers messages one at a time.
#pragma once
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <list>
#include <memory>
#include <set>

#include "framework/Application.h"
#include "framework/FrameWindow.h"
#include "framework/WindowHost.h"
#include "qt/BackgroundRepaint.h"
#include "qt/ClientView.h"
#include "qt/TaskThread.h"
#include "surface/PixelArray.h"

namespace pelluma {

class QtHost;

// The top-level window; a close from the system menu becomes WM_CLOSE to the program's window,
// and a file dropped on it is opened as Open would.
class HostFrame : public QMainWindow {
 public:
  explicit HostFrame(QtHost& host) : host_(host) {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  // One local file dragged from a file manager is taken; its drop goes to the window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QtHost& host_;
};

class QtHost : public WindowHost, public WindowPlatform {
 public:
  QtHost(int clientWidth, int clientHeight);
  ~QtHost() override;

  // WindowPlatform: creates and shows the frame, runs QApplication::exec until destroyed.
  int RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) override;
  // The same without the event loop, for tests: the frame is shown and messages flow while the
  // caller spins the Qt event loop.
  void Create(std::unique_ptr<FrameWindow> window);

  HostFrame* Frame() { return frame_.data(); }
  // The guide's window once Help ▸ How to Paint has shown it.
  QWidget* Guide() { return guide_.data(); }
  ClientView* View() { return view_; }
  FrameWindow* Window() { return window_.get(); }
  bool Alive() const { return window_ != nullptr; }
  // The display's zoom, an index of ZoomSteps; the frame's fixed size follows.
  void SetZoom(int step);

  // Delivers one message unless another is being handled, a modal box is open, or a repaint
  // job runs and the window does not take the message then; gives whether it was delivered.
  // Afterwards pushes the changed pixels and carries out a destruction asked for.
  bool Deliver(const Message& message);
  // Calls the window as the command `command` would be delivered (not inside another handler or
  // a box, nor while a job holds the command back); gives whether it was called.
  bool CallAsCommand(std::uint16_t command, const std::function<void(FrameWindow&)>& call);
  // A dropped file to the window, as a message would be delivered (not during a repaint, whose
  // picture the Open would replace); gives whether it was.
  bool DeliverDrop(const std::string& path);

  // Whether the window's repaint is running on its own thread.
  bool Repainting() const { return repaint_ != nullptr; }
  // Whether a repaint is asked for and has not yet started (it starts from the event loop).
  bool RepaintAsked() const { return repaintPending_; }
  // Whether a task the window started (Open's reading of its file) has not yet finished.
  bool TaskRunning() const { return task_ != nullptr; }
  // Whether any task's thread is still kept, a discarded one included (dropped once it has ended).
  bool TasksAlive() const { return task_ || !discardedTasks_.empty(); }
  // The session is ending (a signal): `orderly` runs as a handler would and may destroy the
  // window. While a handler runs or a box is open the window cannot be destroyed: `abrupt`
  // runs instead and the process ends at once.
  void EndSession(const std::function<void(FrameWindow&)>& orderly, const std::function<void(FrameWindow&)>& abrupt);

  // WindowHost
  PixelArray& ClientPixels() override { return pixels_; }
  bool SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  void SetCapture() override {}  // Qt's implicit grab keeps the moves coming during a drag
  void ReleaseCapture() override {}
  MessageBoxResult MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) override;
  std::optional<std::string> RunFileDialog(FileDialogKind kind, std::string_view initialText) override;
  void InvalidateClient(bool erase) override;
  void SetTitle(std::string_view title, bool modified) override;
  void StartTask(std::unique_ptr<BackgroundTask> task) override;
  void DiscardTask() override;
  void NoteRecentlyUsed(const std::string& path) override;
  void EnableCommand(std::uint16_t command, bool enabled) override;
  void DestroyWindow() override;

 private:
  void BuildFrame();
  void AfterMessage();
  void RunRepaint();
  // The window's repaint job on its own thread, with the progress shown, and its end: the
  // pixels and the window's state applied here on the GUI thread.
  void StartRepaintJob(std::unique_ptr<RepaintJob> job);
  void ShowRepaintProgress();
  void FinishRepaintJob();
  // A task's end: its Finish on the GUI thread, as a message would be handled.
  void FinishTask();
  // Discarded tasks that may still run: cancelled, and dropped once ended, never waited for here.
  void DropEndedTasks();
  // The menu's items greyed while the window does not take their commands, or has disabled them.
  void EnableCommands();
  // The View and Help menus' commands, which the host carries out itself.
  static bool IsHostCommand(std::uint16_t command);
  void HostCommand(std::uint16_t command);
  // The largest step up to `upTo` at which the frame fits the screen's work area.
  int StepForScreen(int upTo) const;
  void ShowGuide();
  void ShowAbout();
  void FillRecentMenu();
  // Whether the window takes `message` now, with a job or a task running.
  bool TakesNow(const Message& message) const;
  // Calls the window as `message` would reach it, if it takes that now.
  bool CallAs(const Message& message, const std::function<void(FrameWindow&)>& call);
  // The check marks of the menus' choices, as the window has them now.
  void ShowChecks();
  // The bar of a task that tells its progress, with the Cancel button that discards the task.
  void ShowTaskProgress();

  PixelArray pixels_;
  std::unique_ptr<FrameWindow> window_;
  QPointer<HostFrame> frame_;
  ClientView* view_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QPointer<QWidget> guide_;  // made at its first showing, a child of the frame
  QTimer timer_;
  std::unique_ptr<BackgroundRepaint> repaint_;
  QTimer repaintProgress_;
  QTimer taskProgress_;
  std::unique_ptr<TaskThread> task_;
  std::list<std::unique_ptr<TaskThread>> discardedTasks_;
  int timerId_ = 0;
  bool busy_ = false;
  bool repaintPending_ = false;
  bool erasePending_ = false;
  bool destroyRequested_ = false;
  std::set<std::uint16_t> disabled_;
};

}  // namespace pelluma
