// The window base class of the framework: virtual operations in the order of the window's
// slots, creation attributes, and dispatch of messages through the derived window's map.
#pragma once
#include <cstdint>
#include <string>

#include "framework/Messages.h"
#include "framework/WindowHost.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

// Window and class styles the program uses.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint16_t CS_VREDRAW = 0x0001;
inline constexpr std::uint16_t CS_HREDRAW = 0x0002;

struct CreationAttributes {
  std::string caption;
  std::uint32_t style = 0;
  int x = 0, y = 0, width = 0, height = 0;  // outer size of the window
  int menu = 0;                             // menu resource id, 0 for none
};

struct WindowClass {
  std::string name;
  std::uint16_t style = 0;
  int icon = 0;    // icon group resource
  int cursor = 0;  // cursor group resource
  bool windowColourBackground = true;
};

struct PaintInfo {};

class FrameWindow {
 public:
  explicit FrameWindow(std::string caption) { Attr.caption = std::move(caption); }
  virtual ~FrameWindow() = default;
  virtual std::string GetClassName() const { return "FrameWindow"; }
  virtual void GetWindowClass(WindowClass& wc) const { wc.name = GetClassName(); }
  virtual void SetupWindow() {}
  virtual void Paint(DrawingSurface&, const PaintInfo&) {}

  // Whether the window may close now (asked before a close from the system menu).
  virtual bool CanClose() { return true; }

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
