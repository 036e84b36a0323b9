// What every subcommand refuses before it starts: a script that is not a regular file of a
// sensible size (at once, never waiting or reading without end), and an option given twice.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "cli/InfoCommand.h"
#include "cli/RenderCommand.h"
#include "cli/RunScriptCommand.h"
#include "cli/ThumbnailCommand.h"
#include "cli/TimelapseCommand.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Calls the subcommands as plain functions inside the test process and checks the status, the
// error text and what was left on disk. A refused script gives status 1 and just its reason, while
// a repeated option gives status 2 and the reason followed by the usage. Both tests go through
// Command, which gathers the two streams and the status into a CommandRun.
struct CommandRun {
  int status = 0;
  std::string out, err;
};

// Takes a std::function so that plain functions and the timelapse lambda can share one table.
CommandRun Command(const std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>& command,
                   const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, AScriptThatIsNotARegularFileOfASensibleSizeIsRefusedAtOnce) {
  ScratchFolder folder;
  std::filesystem::create_directory("folder");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a missing
  // type check would hang the test.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  test::PutFile("big", {});
  // One byte over the limit: 16 << 20 is 16777216, so the file has 16777217. Truncate sets the
  // length without writing the data.
  ASSERT_EQ(::truncate("big", (16 << 20) + 1), 0);
  const ScriptRefusal cases[] = {
      {"folder", "folder: The file cannot be opened: it is a directory, not a regular file."},
      {"fifo", "fifo: The file cannot be opened: it is a FIFO (named pipe), not a regular file."},
      {"/dev/zero", "/dev/zero: The file cannot be opened: it is a character device, not a regular file."},
      {"big", "big: The script is larger than 16 MB."},
      {"missing", "missing: The file cannot be opened: No such file or directory."},
  };
  for (const auto& c : cases) {
    const CommandRun run = Command(RunScriptCommand, {c.script});
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_EQ(run.err, std::string("pelluma-cli run-script: ") + c.told + "\n") << c.script;
    EXPECT_EQ(run.out, "") << c.script;  // no window was made
  }
}

TEST(CommandLine, AnOptionGivenTwiceIsAnErrorInEverySubcommand) {
  ScratchFolder folder;
  // Fixes the fourth argument so that the call fits the signature the table uses.
  const auto timelapse = [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunTimelapseCommand(args, out, err, false);
  };
  // The picture p.qfo is never created, so the refusal must come before it is looked for. In
  // "--size --size 5" the second word counts as the option again, not as the first one's value.
  const struct {
    const char* command;
    std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> run;
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {"render", RunRenderCommand, {"p.qfo", "o.png", "--strokes", "5", "--strokes", "6"}, "--strokes"},
      {"render", RunRenderCommand, {"--full", "p.qfo", "o.png", "--full"}, "--full"},
      {"timelapse", timelapse, {"p.qfo", "film", "--fps", "5", "--seconds", "1", "--fps", "6"}, "--fps"},
      {"timelapse", timelapse, {"p.qfo", "film", "--hold", "1", "--hold", "1"}, "--hold"},
      {"thumbnail", RunThumbnailCommand, {"--size", "--size", "5"}, "--size"},
      {"info", RunInfoCommand, {"--x", "--x"}, "--x"},
      {"run-script", RunScriptCommand, {"--x", "--x"}, "--x"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Command(c.run, c.args);
    EXPECT_EQ(run.status, 2) << c.command << " " << c.option;
    // A result of 0 from rfind with start 0 means the text begins this way; the rest of the usage
    // is left open.
    EXPECT_EQ(run.err.rfind(std::string("pelluma-cli ") + c.command + ": the option " + c.option +
                                " is given more than once\nusage: pelluma-cli " + c.command,
                            0),
              0u)
        << run.err;
  }
  // The refused commands must not leave an empty image or film folder behind.
  EXPECT_FALSE(std::filesystem::exists("o.png"));
  EXPECT_FALSE(std::filesystem::exists("film"));
}

}  // namespace
}  // namespace pelluma::test
