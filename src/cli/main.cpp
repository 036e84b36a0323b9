// pelluma-cli: the headless tool. One entry per subcommand in the table below.
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/InfoCommand.h"
#include "cli/RecoverCommand.h"
#include "cli/RenderCommand.h"
#include "cli/RunScriptCommand.h"
#include "cli/ThreadsOption.h"
#include "cli/ThumbnailCommand.h"
#include "cli/TimelapseCommand.h"
#include "files/ProcessSetup.h"
#include "version/ProgramVersion.h"

namespace {

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// The progress line of a film is shown only on a terminal.
int RunTimelapse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return pelluma::RunTimelapseCommand(args, out, err, isatty(STDERR_FILENO));
}

// The table below fills this by position. `run` gets only the arguments after the subcommand's
// name, and what it returns becomes the exit status.
struct Subcommand {
  std::string_view name;
  std::string_view arguments;  // as the usage text shows them
  CommandFunction run;
  // Entries that leave this out get false, and main then passes a --threads argument on to the
  // command like any other.
  bool replays = false;  // takes --threads N
};

constexpr Subcommand Subcommands[] = {
    {"run-script", "[--lang en|ja] SCRIPT", pelluma::RunScriptCommand},
    {"render", "PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N] [--threads N]", pelluma::RunRenderCommand, true},
    {"info", "PICTURE.qfo", pelluma::RunInfoCommand},
    {"thumbnail", "PICTURE.qfo OUT.png SIZE [--threads N]", pelluma::RunThumbnailCommand, true},
    {"timelapse", "PICTURE.qfo OUT.webp|OUT [--seconds S] [--fps F] [--scale K] [--hold H] [--threads N]", RunTimelapse,
     true},
    {"recover", "JOURNAL OUT.qfo", pelluma::RunRecoverCommand},
};

void PrintUsage(std::ostream& out) {
  const char* lead = "usage: ";
  for (const Subcommand& s : Subcommands) {
    out << lead << "pelluma-cli " << s.name << " " << s.arguments << "\n";
    // Seven spaces, as wide as "usage: ", so the later lines align under the first.
    lead = "       ";
  }
  out << "       pelluma-cli --help | --version\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the dispatch, so it has run by the time any subcommand starts.
  pelluma::PrepareFileWriting();
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  if (command == "--version" || command == "-V") {
    std::cout << "pelluma-cli " << pelluma::ProgramVersion << "\n";
    return 0;
  }
  // The argc check above makes argv + 2 a valid start; with a subcommand and nothing after it,
  // argc is 2 and the list is empty.
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Subcommand& s : Subcommands) {
    if (command != s.name) continue;
    // The thread option is dealt with before the command runs, so a bad one ends the program with
    // status 2 before the command has begun. For entries that don't replay, a ready success skips
    // this step.
    if (const pelluma::Status threads = s.replays ? pelluma::TakeThreadsOption(args) : pelluma::Status::Success();
        !threads.Ok()) {
      std::cerr << "pelluma-cli " << s.name << ": " << threads.Error() << "\n";
      return 2;
    }
    return s.run(args, std::cout, std::cerr);
  }
  std::cerr << "pelluma-cli: unknown command '" << command << "'\n";
  PrintUsage(std::cerr);
  return 2;
}
