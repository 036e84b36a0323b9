// What a window needs from the platform that shows it: the client's pixels, the timer, the mouse
// capture, message boxes, file dialogs, invalidation, the title, the menu items that can be
// chosen and destruction. The Qt host and the
// headless host implement it; neither the window nor the painting core sees anything else.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/BackgroundTask.h"
#include "surface/PixelArray.h"

namespace pelluma {

enum class MessageBoxIcon { Exclamation, Question };
// YesNoCancel offers Cancel beside Yes and No. Esc and the box's close button answer Cancel in
// every box that asks, so a caller can tell "not answered" from No.
enum class MessageBoxButtons { Ok, YesNo, YesNoCancel };
enum class MessageBoxResult { Ok, Yes, No, Cancel };

struct MessageBoxStyle {
  MessageBoxIcon icon = MessageBoxIcon::Exclamation;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
};

// The dialog resources of the file dialogs; the exports are save dialogs with captions of their own.
enum class FileDialogKind { Open = 32512, SaveAs = 32513, Export = 32515, ExportFilm = 32516 };

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual PixelArray& ClientPixels() = 0;

  // Timer messages arrive as WM_TIMER with the id in wParam; false when no timer can be had.
  virtual bool SetTimer(int id, int periodMs) = 0;
  virtual void KillTimer(int id) = 0;

  // Mouse messages keep coming to the window while it holds the capture, also from outside it.
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;

  virtual MessageBoxResult MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) = 0;

  // Runs a modal file dialog starting from `initialText` (a wildcard text is the filter, the
  // extension of a plain text the default extension). Gives the chosen path, or nothing.
  virtual std::optional<std::string> RunFileDialog(FileDialogKind kind, std::string_view initialText) = 0;

  // Asks for a repaint of the whole client area; with erase, it is cleared to white first.
  // The repaint arrives as WM_PAINT once the current message is handled.
  virtual void InvalidateClient(bool erase) = 0;

  // The frame's title. `title` holds the placeholder "[*]" where the modified mark goes, shown
  // (as the desktop's usual "*") only while `modified`.
  virtual void SetTitle(std::string_view title, bool modified) = 0;

  // Runs `task` and, once it has ended, its Finish; a task still running is discarded first, so
  // the later one wins. A host with an event loop runs it on another thread and delivers only
  // what the window takes meanwhile (FrameWindow::TakesDuringTask); this one runs it at once.
  virtual void StartTask(std::unique_ptr<BackgroundTask> task) {
    const std::atomic<bool> cancel{false};
    task->Run(cancel);
    task->Finish();
  }
  // The running task, if any, stopped: its Finish never comes.
  virtual void DiscardTask() {}

  // A picture was opened or saved: a desktop adds it to its own list of recently used files.
  virtual void NoteRecentlyUsed(const std::string& /*path*/) {}

  // Whether the menu item of `command` can be chosen (its keys too); every item can at first.
  virtual void EnableCommand(std::uint16_t command, bool enabled) {
    (void)command;
    (void)enabled;
  }

  // Destroys the window once the current message (or set-up) is done: its destructor runs and
  // the message loop ends.
  virtual void DestroyWindow() = 0;
};

}  // namespace pelluma
