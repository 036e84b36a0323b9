// `pelluma-cli run-script SCRIPT`: the real main window on the headless host, fed the messages
// of a text script one line at a time.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

// The exit status of a script's `crash` line.
inline constexpr int CrashExitStatus = 3;

int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
