// The Qt host: one top-level window with the File menu and the client view; implements the
// window's host interface with Qt widgets and delivers messages one at a time.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "framework/Application.h"
#include "framework/FrameWindow.h"
#include "framework/WindowHost.h"
#include "qt/ClientView.h"
#include "surface/PixelArray.h"

namespace pelluma {

class QtHost;

// The top-level window; a close from the system menu becomes WM_CLOSE to the program's window.
class HostFrame : public QMainWindow {
 public:
  explicit HostFrame(QtHost& host) : host_(host) {}

 protected:
  void closeEvent(QCloseEvent* event) override;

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
  ClientView* View() { return view_; }
  FrameWindow* Window() { return window_.get(); }
  bool Alive() const { return window_ != nullptr; }

  // Delivers one message unless another is being handled or a modal box is open; afterwards
  // pushes the changed pixels, runs a repaint asked for and a destruction asked for.
  void Deliver(const Message& message);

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
  void DestroyWindow() override;

 private:
  void BuildFrame();
  void AfterMessage();
  void RunRepaint();

  PixelArray pixels_;
  std::unique_ptr<FrameWindow> window_;
  QPointer<HostFrame> frame_;
  ClientView* view_ = nullptr;
  QTimer timer_;
  int timerId_ = 0;
  bool busy_ = false;
  bool repaintPending_ = false;
  bool erasePending_ = false;
  bool destroyRequested_ = false;
};

}  // namespace pelluma
