// The host of the web page: the client area is a pixel array the page copies into a <canvas>,
// messages come from the page's event handlers one at a time, and boxes and file dialogs are
// HTML dialogs the window waits for (the call unwinds to the browser and resumes, Asyncify).
// Files the window writes into the page's own folder are handed to the user as downloads.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "framework/Application.h"
#include "framework/FrameWindow.h"
#include "framework/WindowHost.h"
#include "surface/PixelArray.h"

namespace pelluma {

// Where the page keeps the user's files: the pictures opened and the files saved or exported.
inline constexpr const char* WebFilesFolder = "/files";

class WebHost : public WindowHost, public WindowPlatform {
 public:
  WebHost(int clientWidth, int clientHeight);
  ~WebHost() override;

  // Delivers one message unless another one or a box is in progress; false when not taken.
  bool Deliver(const Message& message);
  bool Alive() const { return window_ != nullptr; }
  FrameWindow* Window() { return window_.get(); }
  // Calls `work` on the window as a handler would, then what it asked for.
  template <class Work>
  void Handle(Work&& work) {
    if (!window_ || busy_) return;
    busy_ = true;
    work(*window_);
    busy_ = false;
    AfterMessage();
  }
  // A file the page put into the files folder (opened by the user): not a file to hand back.
  void NoteUserFile(const std::string& path);

  // WindowPlatform: creates the window and runs `shown`; the browser's loop delivers the rest.
  int RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) override;

  // WindowHost
  PixelArray& ClientPixels() override { return pixels_; }
  bool SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  void SetCapture() override;
  void ReleaseCapture() override;
  MessageBoxResult MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) override;
  std::optional<std::string> RunFileDialog(FileDialogKind kind, std::string_view initialText) override;
  void InvalidateClient(bool erase) override;
  void SetTitle(std::string_view title, bool modified) override;
  void EnableCommand(std::uint16_t command, bool enabled) override;
  void DestroyWindow() override { destroyRequested_ = true; }

 private:
  // The repaint and destruction asked for, the changed pixels to the page, written files handed over.
  void AfterMessage();
  void HandOverWrittenFiles();

  PixelArray pixels_;
  std::unique_ptr<FrameWindow> window_;
  bool busy_ = false;
  bool paintPending_ = false;
  bool erasePending_ = false;
  bool destroyRequested_ = false;
  std::map<std::string, std::filesystem::file_time_type> seen_;  // the files folder as last handed over
};

}  // namespace pelluma
