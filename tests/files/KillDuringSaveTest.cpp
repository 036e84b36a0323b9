// A save killed at any moment leaves the old file or the new one, complete; the next save
// clears what the killed one left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "FileTestSupport.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

void SleepFor(std::chrono::nanoseconds d) {
  const timespec t{static_cast<time_t>(d.count() / 1000000000), static_cast<long>(d.count() % 1000000000)};
  ::nanosleep(&t, nullptr);
}

TEST(KillDuringSave, TheFileIsAlwaysTheOldOneOrTheNewOneComplete) {
  ScratchFolder folder;
  // Two large pictures of different sizes and contents (about 3.3 and 2.5 MB).
  const Bytes first = SerializePicture(NumberedPicture(400, 1));
  const Bytes second = SerializePicture(NumberedPicture(300, 2));
  const PictureDocument pictures[2] = {NumberedPicture(400, 1), NumberedPicture(300, 2)};
  ASSERT_TRUE(WritePicture(pictures[0], "big.qfo").Ok());

  // The kill moments spread over a few saves' time, measured here once.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WritePicture(pictures[1], "big.qfo").Ok());
  const auto oneSave = std::chrono::steady_clock::now() - start;

  constexpr int Trials = 60;
  int interrupted = 0;  // trials that left a temporary file: killed in the middle of a save
  for (int trial = 0; trial < Trials; ++trial) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned n = 0;; ++n) (void)WritePicture(pictures[(n + trial) % 2], "big.qfo");
    }
    SleepFor(oneSave * 3 * trial / Trials);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial;

    const Bytes now = FileContents("big.qfo");
    ASSERT_TRUE(now == first || now == second) << "trial " << trial << ": " << now.size() << " bytes";
    if (SortedNames().size() > 1) ++interrupted;
  }
  std::cout << interrupted << " of " << Trials << " kills came in the middle of a save\n";
  RecordProperty("KillsMidSave", interrupted);

  // The next save removes the temporaries of the killed processes.
  ASSERT_TRUE(WritePicture(pictures[0], "big.qfo").Ok());
  EXPECT_EQ(SortedNames(), std::vector<std::string>{"big.qfo"});
  EXPECT_EQ(FileContents("big.qfo"), first);
}

}  // namespace
}  // namespace pelluma::test
