// The window base class of the framework: the operations a window overrides, its creation
// attributes, and dispatch of messages through the derived window's map.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/Messages.h"
#include "framework/RepaintJob.h"
#include "framework/WindowHost.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

// What the host needs to create the window: the caption, the outer size the layout is
// computed from, the menu and its keyboard shortcuts. The host always makes a fixed-size frame
// with a caption bar and a system menu.
struct CreationAttributes {
  std::string caption;
  int width = 0, height = 0;  // outer size of the window
  int menu = 0;               // menu resource id, 0 for none
  int accelerators = 0;       // accelerator table bound to the menu's commands, 0 for none
};

// The window's kind as the host shows it: its name, and the icon and cursor resources.
struct WindowClass {
  std::string name;
  int icon = 0;    // icon group resource, 0 for none
  int cursor = 0;  // cursor group resource, 0 for none
};

// WM_PAINT's wParam is 1 when the host erased the client to white before the repaint.
struct PaintInfo {
  bool erased = false;
};

class FrameWindow {
 public:
  explicit FrameWindow(std::string caption) { Attr.caption = std::move(caption); }
  virtual ~FrameWindow() = default;
  virtual std::string GetClassName() const { return "FrameWindow"; }
  virtual void GetWindowClass(WindowClass& wc) const { wc.name = GetClassName(); }
  virtual void SetupWindow() {}
  virtual void Paint(DrawingSurface&, const PaintInfo&) {}
  // The repaint as a job a host may run on another thread, or nothing: the host then delivers
  // WM_PAINT. While the job runs the host delivers only the messages the window takes then.
  virtual std::unique_ptr<RepaintJob> MakeRepaintJob(const PaintInfo&) { return nullptr; }
  virtual bool TakesDuringRepaint(const Message&) const { return false; }
  // The messages delivered while a task the window started (WindowHost::StartTask) runs.
  virtual bool TakesDuringTask(const Message&) const { return true; }

  // Whether a menu item that is one of a choice (MenuItem::choice) is the one chosen now.
  virtual bool CommandChecked(std::uint16_t) const { return false; }

  // Whether the window may close now (asked before a close from the system menu).
  virtual bool CanClose() { return true; }
  // A file dropped on the window from a file manager.
  virtual void DropFile(const std::string&) {}

  // What a part of the client area is and does, for a tooltip at client pixel (x, y); empty
  // where there is nothing to say.
  virtual std::string ToolTipAt(int /*x*/, int /*y*/) const { return {}; }

  // The pictures the File menu offers again, newest first; opening one of them (or a file
  // dropped on the window) as Open would, after asking about unsaved work; the list emptied.
  virtual std::vector<std::string> RecentPicturePaths() const { return {}; }
  virtual void OpenPath(const std::string& /*path*/) {}
  virtual void ClearRecentPictures() {}

  // The desktop session is ending (a signal): the window ends as a close would, asking nothing,
  // by having its host destroy it.
  virtual void EndSession() { host_->DestroyWindow(); }
  // The same for a window in the middle of a handler (a box open), which cannot be destroyed:
  // what must outlive the process is put in place; the host then ends the process.
  virtual void PrepareAbruptEnd() {}
  // What the window keeps on disk against a crash is brought up to date before this returns
  // (for a host that ends the process at once, as a crash would, at a moment of its choosing).
  virtual void FlushRecoveryState() {}

  // For a host that keeps the window's files itself (the web page's storage): the file the
  // window reads its palette from as it starts and writes it to, empty for none; the palette
  // written there now, false when it could not be; whether the work has changes not saved.
  virtual std::string PaletteFile() const { return {}; }
  virtual bool WritePaletteNow() { return false; }
  virtual bool HasUnsavedChanges() const { return false; }
  // Whether the window is playing something on its timer (View ▸ Play Painting), for a host
  // that waits for the end.
  virtual bool Playing() const { return false; }

  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  void AttachHost(WindowHost& host) { host_ = &host; }
  bool HasHost() const { return host_ != nullptr; }

  // Delivers one message: the window's map first, then the framework's default handling.
  void Dispatch(const Message& message);

  CreationAttributes Attr;

 protected:
  WindowHost& Host() { return *host_; }
  DrawingSurface GetDC() { return DrawingSurface(host_->ClientPixels()); }

  // Looks the message up in the derived window's map; true when a handler ran.
  virtual bool DispatchMapped(const Message&) { return false; }

 private:
  void DefaultProcessing(const Message& message);
  WindowHost* host_ = nullptr;
};

}  // namespace pelluma
