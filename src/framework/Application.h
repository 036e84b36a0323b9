// The framework's application object: creates the main window on a host and runs its loop.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/FrameWindow.h"

namespace pelluma {

// The size of a window's client area, in pixels.
struct ClientSize {
  int width = 0, height = 0;
};

// A platform that can show one main window and run a message loop for it.
class WindowPlatform {
 public:
  virtual ~WindowPlatform() = default;
  // Takes the window, attaches itself as the window's host, creates and shows it (set-up runs
  // here), calls `shown` if the window is still alive, then delivers messages one at a time
  // until the window is destroyed.
  virtual int RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) = 0;
};

class Application {
 public:
  Application(std::string name, ClientSize mainClient) : name_(std::move(name)), mainClient_(mainClient) {}
  virtual ~Application() = default;
  const std::string& Name() const { return name_; }
  // The main window's client area, for a host that makes its pixels before the window exists.
  ClientSize MainClientSize() const { return mainClient_; }

  int Run(WindowPlatform& platform) {
    return platform.RunMainWindow(InitMainWindow(), [this] { InitInstance(); });
  }

 protected:
  // Constructs the main window; the platform creates and shows it.
  virtual std::unique_ptr<FrameWindow> InitMainWindow() = 0;
  // Runs once the main window is shown, before the first message; not when the window ended
  // in its own set-up.
  virtual void InitInstance() {}

 private:
  std::string name_;
  ClientSize mainClient_;
};

}  // namespace pelluma
