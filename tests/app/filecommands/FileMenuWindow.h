// The real window in a scratch folder of its own, with shorthands for the answers its File
// menu's dialogs and boxes take.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/WindowHarness.h"

namespace pelluma::test {

struct FileMenuWindow : ::testing::Test {
  ScratchFolder folder;
  WindowHarness h;
  ScribbleWindow& w() { return h.Window(); }
  void Choose(std::optional<std::string> path) { h.Host().QueueChoice(std::move(path)); }
  void Answer(bool yes) { h.Host().QueueAnswer(yes ? MessageBoxResult::Yes : MessageBoxResult::No); }
};

}  // namespace pelluma::test
