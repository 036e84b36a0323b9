// The --threads N option of the commands that replay a picture (render, thumbnail, timelapse):
// how many threads the replay uses instead of the cores the process may use.
#pragma once
#include <string>
#include <vector>

#include "files/Status.h"

namespace pelluma {

inline constexpr int MostThreads = 1024;

// Takes "--threads N" out of `args` and makes N the replay's thread count; a missing or wrong
// N, or the option given twice, is refused with a sentence that says why, and nothing is
// chosen then.
Status TakeThreadsOption(std::vector<std::string>& args);

}  // namespace pelluma
