// The --threads option of the replaying commands: taken out of the arguments and made the
// replay's thread count; refused when wrong or given twice, leaving the count as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ThreadsOption.h"
#include "painting/TiledReplay.h"

namespace pelluma::test {
namespace {

using Args = std::vector<std::string>;

TEST(ThreadsOption, SetsTheReplaysThreadsAndLeavesTheOtherArguments) {
  Args args{"a.qfo", "--threads", "3", "out.png", "--full"};
  ASSERT_TRUE(TakeThreadsOption(args).Ok());
  EXPECT_EQ(args, (Args{"a.qfo", "out.png", "--full"}));
  EXPECT_EQ(ReplayThreadCount(), 3);
  Args none{"a.qfo", "out.png"};
  ASSERT_TRUE(TakeThreadsOption(none).Ok());
  EXPECT_EQ(ReplayThreadCount(), 3);
  ChooseReplayThreads(0);
}

TEST(ThreadsOption, AWrongOrRepeatedCountIsRefused) {
  const int before = ReplayThreadCount();
  for (Args args : {Args{"--threads"}, Args{"--threads", "0"}, Args{"--threads", "x"}, Args{"--threads", "-2"},
                    Args{"--threads", "1025"}, Args{"--threads", "2", "--threads", "2"}, Args{"--threads", "2.5"}}) {
    const Status taken = TakeThreadsOption(args);
    EXPECT_FALSE(taken.Ok()) << args.back();
    EXPECT_NE(taken.Error().find("--threads"), std::string::npos);
    EXPECT_EQ(ReplayThreadCount(), before);
  }
}

}  // namespace
}  // namespace pelluma::test
