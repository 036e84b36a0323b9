// One parsed line of a run-script script.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/WindowHost.h"

namespace pelluma {

struct ScriptLine {
  enum class Kind { Down, Move, Up, Timer, Paint, Menu, Answer, Choose, Snapshot, FailTimer, Crash, Echo, Wait, Key };
  Kind kind = Kind::Timer;
  int number = 0;                                  // line number in the script, for messages
  bool right = false;                              // down / up: which button
  int x = 0, y = 0;                                // mouse lines: client coordinates; wait: x is the milliseconds
  std::uint16_t command = 0;                       // menu: the command number
  MessageBoxResult answer = MessageBoxResult::No;  // answer
  std::optional<std::string> path;                 // choose (nothing for cancel), snapshot; echo: the text
};

// How much of a bad word a message shows: at most this many bytes of it, then "…"; bytes
// outside printable ASCII (and the backslash) are shown as \xNN (\\).
inline constexpr std::size_t EchoWordLimit = 40;
std::string EchoWord(std::string_view word);

// Parses one line; nothing for a blank or comment line; throws std::invalid_argument with a
// message for a line that is not understood.
std::optional<ScriptLine> ParseScriptLine(std::string_view text, int number);

}  // namespace pelluma
