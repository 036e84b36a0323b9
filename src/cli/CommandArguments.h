// What every subcommand checks of its command line before it reads it.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pelluma {

// The first option ("--" and a name) given more than once: which of the two would count is not
// for the program to guess.
std::optional<std::string> RepeatedOption(const std::vector<std::string>& args);

// Tells a repeated option on `err` as "pelluma-cli COMMAND: ..." with `usage`; whether one was.
bool RefuseRepeatedOption(const std::vector<std::string>& args, std::string_view command, std::string_view usage,
                          std::ostream& err);

}  // namespace pelluma
