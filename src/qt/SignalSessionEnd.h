// What the desktop program does when its session ends by a signal: the window ends as a close
// does, but asks nothing; unsaved work stays in the recovery journal for the next start.
#pragma once
#include "framework/FrameWindow.h"
#include "qt/QtHost.h"

namespace pelluma {

inline void EndSessionOnSignal(QtHost& host) {
  host.EndSession([](FrameWindow& window) { window.EndSession(); },
                  [](FrameWindow& window) { window.PrepareAbruptEnd(); });
}

}  // namespace pelluma
