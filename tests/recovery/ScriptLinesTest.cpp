// The run-script lines the recovery tests use: crash, echo and wait, and their refusals.
#include <gtest/gtest.h>

#include "cli/RunScriptCommand.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

TEST(RecoveryScriptLines, RefusesMalformedLinesNamingTheLine) {
  ScratchFolder folder;
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"crash now\n", "script.txt:1: expected \"crash\""},
      {"echo\n", "script.txt:1: expected \"echo TEXT\""},
      {"wait\n", "script.txt:1: expected \"wait MILLISECONDS\""},
      {"wait -1\n", "script.txt:1: a wait is 0 to 10000 milliseconds"},
      {"wait 10001\n", "script.txt:1: a wait is 0 to 10000 milliseconds"},
      {"wait soon\n", "script.txt:1: \"soon\" is not a coordinate"},
  };
  for (const auto& c : cases) {
    const auto result = RunScript(c.script);
    EXPECT_NE(result.exitCode, 0) << c.script;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.script << " gave: " << result.err;
  }
}

TEST(RecoveryScriptLines, EchoPrintsItsTextAndWaitCarriesOn) {
  ScratchFolder folder;
  // The spaces around the echoed text are dropped and those inside it kept; 0 is the shortest wait
  // allowed.
  const auto result = RunScript("echo  step 1 done \nwait 0\nwait 5\necho 2\n");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "step 1 done\n2\n");
}

TEST(RecoveryScriptLines, CrashEndsAtOnceWithoutThePaletteOrTheLinesAfterIt) {
  ScratchFolder folder;
  // A real process is used so that the test outlives the crash and can read its exit status.
  const ProcessResult crashed = RunScriptProcess("echo before\ncrash\necho after\nmenu quit\n");
  EXPECT_EQ(crashed.status, CrashExitStatus);
  EXPECT_EQ(crashed.out, "before\n");
  // This check has to come before the second run, which shares the folder and writes the palette
  // on its normal end, showing that the crash is what kept it from being written.
  EXPECT_FALSE(std::filesystem::exists(folder.UserPalette()));
  const ProcessResult closed = RunScriptProcess("echo before\n");
  EXPECT_EQ(closed.status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.UserPalette()));
}

}  // namespace
}  // namespace pelluma::testing
