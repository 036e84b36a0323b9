// The tests' door to scenes no input reaches (a replay's start state, a picture of a given
// shape, a paint no palette file holds, a flag a host test needs): the window's roles, to change
// before the messages that follow, on any host. Everything else goes through messages.
#pragma once
#include "app/ScribbleWindow.h"

namespace pelluma::test {

class WindowSetUp {
 public:
  static PaletteStrip& Strip(ScribbleWindow& w) { return w.strip_; }
  static StrokeInProgress& Stroke(ScribbleWindow& w) { return w.stroke_; }
  static DocumentSession& Session(ScribbleWindow& w) { return w.session_; }
};

}  // namespace pelluma::test
