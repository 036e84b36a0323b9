/*
 * Checks the environment for a display before Qt starts, then turns a fatal Qt start-up message
 * into exit status 1. MissingDisplay sees variables only through the reader it is given, such as
 * ProcessEnvironment. The guard object swaps the message handler in and puts the earlier one back.
 */
#include "qt/DisplayCheck.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace pelluma {
namespace {

bool IsSet(const EnvironmentReader& environment, const char* name) {
  const std::optional<std::string> value = environment(name);
  return value && !value->empty();
}

// Holds a single saved handler, so only one QtStartFailureExits may live at a time.
QtMessageHandler qtHandlerBeforeStart = nullptr;

void ExitOneOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt aborts after a fatal message's handler returns, so the text is passed on first and the exit
  // below comes before that abort.
  qtHandlerBeforeStart(type, context, message);
  if (type != QtFatalMsg) return;
  std::fputs("pelluma: no display to open the window on: Qt could not start its platform\n", stderr);
  std::_Exit(1);  // nothing has been made that needs ending
}

// The platform Qt tries first: QT_QPA_PLATFORM may list several ("xcb;wayland") and give
// options after a colon ("xcb:nograb").
std::string FirstPlatform(const std::string& platforms) {
  // "xcb:nograb;wayland" becomes "xcb:nograb", then "xcb"; without a separator, find gives npos
  // and substr keeps everything.
  const std::string first = platforms.substr(0, platforms.find(';'));
  return first.substr(0, first.find(':'));
}

}  // namespace

std::optional<std::string> MissingDisplay(const EnvironmentReader& environment) {
  const std::optional<std::string> platforms = environment("QT_QPA_PLATFORM");
  if (!platforms || platforms->empty()) {
    if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY")) return std::nullopt;
    return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (FirstPlatform(*platforms) == "xcb" && !IsSet(environment, "DISPLAY"))
    return "no display to open the window on: QT_QPA_PLATFORM is xcb and DISPLAY is not set";
  return std::nullopt;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

QtStartFailureExits::QtStartFailureExits() { qtHandlerBeforeStart = qInstallMessageHandler(ExitOneOnFatal); }

QtStartFailureExits::~QtStartFailureExits() { qInstallMessageHandler(qtHandlerBeforeStart); }

}  // namespace pelluma
