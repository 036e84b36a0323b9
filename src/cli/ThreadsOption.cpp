/*
 * Strips the option out of a command's arguments in one pass, so that the command's own parsing
 * never meets it, and hands the count to the replay.
 */
#include "cli/ThreadsOption.h"

#include <optional>

#include "painting/TiledReplay.h"
#include "timelapse/NumberText.h"

namespace pelluma {

Status TakeThreadsOption(std::vector<std::string>& args) {
  std::optional<std::int64_t> threads;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--threads") {
      rest.push_back(args[i]);
      continue;
    }
    if (threads) return Status::Failure("--threads is given more than once");
    threads = i + 1 < args.size() ? WholeNumberIn(args[++i], 1, MostThreads) : std::nullopt;
    if (!threads)
      return Status::Failure("--threads needs a whole number of threads, 1 to " + std::to_string(MostThreads));
  }
  // Reached only when the whole scan succeeded, so a refusal leaves args unchanged.
  args = std::move(rest);
  if (threads) ChooseReplayThreads(int(*threads));
  return Status::Success();
}

}  // namespace pelluma
