// Whether the desktop program has a display to open its window on. Qt's platform plugins abort
// the process (SIGABRT) when they find no display, where the program should say so and exit 1:
// the environment is asked before Qt starts, and a display that is named but cannot be reached
// is caught while the application object is made.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pelluma {

// Reads one environment variable; an unset one is std::nullopt.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The line to print when there is surely no display, std::nullopt when Qt may start: with the
// default platform (QT_QPA_PLATFORM unset) neither DISPLAY nor WAYLAND_DISPLAY is set, or the
// platform is xcb and DISPLAY is not set. Any other platform (offscreen, wayland, vnc…) is left
// to Qt, which knows what it needs.
std::optional<std::string> MissingDisplay(const EnvironmentReader& environment);

// The process's own environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// While one lives, a fatal Qt message (the only way Qt reports that no platform could be
// started) is printed and ends the process with status 1 instead of an abort. Made just before
// the QApplication and ended just after, so that it covers nothing else.
class QtStartFailureExits {
 public:
  QtStartFailureExits();
  ~QtStartFailureExits();
  QtStartFailureExits(const QtStartFailureExits&) = delete;
  QtStartFailureExits& operator=(const QtStartFailureExits&) = delete;
};

}  // namespace pelluma
