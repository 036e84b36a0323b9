// A file size limit (ulimit -f) fails a save with the reason instead of killing the program:
// pelluma-cli is run as a child process with the limit set and SIGXFSZ at its default.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "FileTestSupport.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

struct ChildResult {
  int status = 0;
  std::string out;
};

// Runs `pelluma-cli run-script script.txt` with the file size limit, its output in out.txt.
ChildResult RunCliWithFileSizeLimit(rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it: the program must ignore it by itself
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::setenv("XDG_CONFIG_HOME", fs::current_path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", fs::current_path().c_str(), 1);
    std::FILE* out = std::freopen("out.txt", "w", stdout);
    if (!out) std::_Exit(127);
    ::execl(PELLUMA_CLI, PELLUMA_CLI, "run-script", "--lang", "ja", "script.txt", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ChildResult r;
  ::waitpid(child, &r.status, 0);
  const Bytes out = FileContents("out.txt");
  r.out.assign(out.begin(), out.end());
  return r;
}

TEST(FileSizeLimit, ASaveBeyondItSaysFileNotSavedAndLeavesNothingBehind) {
  ScratchFolder folder;
  // A picture of one record is 8200 bytes; the limit lets 4096 through.
  std::ofstream("script.txt") << "down left 100 100\nmove 150 120\nup left 150 120\n"
                                 "choose big.qfo\nmenu saveas\n"
                                 "answer no\nmenu quit\n";
  const ChildResult r = RunCliWithFileSizeLimit(4096);
  ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << (WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0);
  EXPECT_NE(r.out.find("message: File not saved: \"big.qfo\": Cannot write \"" + test::Absolute("big.qfo") +
                       "\": File too large."),
            std::string::npos)
      << r.out;
  // Still modified: quitting asks again (answered no, so nothing is saved).
  EXPECT_NE(r.out.find("Do you want to save?"), std::string::npos) << r.out;
  for (const std::string& name : SortedNames()) EXPECT_TRUE(name.find(".tmp-") == std::string::npos) << name;
  EXPECT_FALSE(fs::exists("big.qfo"));
}

}  // namespace
}  // namespace pelluma::test
