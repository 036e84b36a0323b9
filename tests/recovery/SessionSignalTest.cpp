// SIGTERM, SIGHUP and SIGINT end the desktop program as a close does, without a question:
// unsaved work stays in the recovery journal, the palette is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <chrono>
#include <string>
#include <thread>

#include "app/ScribbleWindow.h"
#include "journal/OrphanedJournals.h"
#include "palette/PaletteFile.h"
#include "qt/SessionSignals.h"
#include "qt/SignalSessionEnd.h"
#include "recovery/LiveJournals.h"
#include "support/TestFiles.h"

extern char** environ;

namespace pelluma::testing {
namespace {

using namespace std::chrono_literals;

struct SignalCase {
  const char* name;
  int signal;
  bool painted;
};

class SessionSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SessionSignal, EndsTheWindowKeepingUnsavedWorkAndWritingThePalette) {
  ScratchFolder folder;
  QtHost host(ClientWidth, ClientHeight);
  host.Create(std::make_unique<ScribbleWindow>("pelluma 5.9"));
  if (GetParam().painted) {
    host.Deliver(MouseMessage(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON));
    host.Deliver(MouseMessage(WM_MOUSEMOVE, 140, 120, MK_LBUTTON));
    host.Deliver(MouseMessage(WM_LBUTTONUP, 140, 120, 0));
  }
  const SessionSignals sessionSignals([&host] { EndSessionOnSignal(host); });
  ASSERT_EQ(::raise(GetParam().signal), 0);
  for (int i = 0; i < 1000 && host.Alive(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(host.Alive());
  EXPECT_TRUE(std::filesystem::exists(folder.UserPalette()));
  const auto journals = LiveJournals();
  if (!GetParam().painted) {
    EXPECT_TRUE(journals.empty()) << "nothing was unsaved";
    return;
  }
  ASSERT_EQ(journals.size(), 1u);
  auto claimed = ClaimedJournal::Claim(journals[0]);
  ASSERT_TRUE(claimed) << "the journal's owner is gone";
  const JournalReadResult read = claimed->Read();
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read->StrokeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionSignal,
                         ::testing::Values(SignalCase{"TermUnsaved", SIGTERM, true},
                                           SignalCase{"HupUnsaved", SIGHUP, true},
                                           SignalCase{"IntUnsaved", SIGINT, true},
                                           SignalCase{"TermSaved", SIGTERM, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal while a box is open (here the start-up question) cannot destroy the window in the
// middle of its handler: the program writes the palette and ends; the journal offered stays.
TEST(SessionSignalWithABoxOpen, EndsTheProgramAndKeepsTheJournalOffered) {
  ScratchFolder folder;
  {
    RecoveryJournal journal(JournalFolder());
    PictureDocument picture;
    PointRecorder recorder;
    recorder.BeginStroke(picture, StrokePaint{0, 200, 10, 10, 5}, true, 10, 10, false);
    recorder.AppendPoint(picture, 30, 30);
    recorder.CloseStroke(picture);
    journal.Record(picture, recorder, "", true);
  }
  const auto orphan = LiveJournals().at(0);
  const Bytes bytes = FileContents(orphan);
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>(PELLUMA_GUI_PATH), nullptr};
  // The program's own stderr (with the offscreen platform's warning about the box's fixed size)
  // is kept in a file and shown only when the program fails.
  const std::filesystem::path errors = folder.Path() / "pelluma-stderr.txt";
  posix_spawn_file_actions_t actions;
  ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
  ASSERT_EQ(::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 0);
  const int spawned = ::posix_spawn(&pid, PELLUMA_GUI_PATH, &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  // The start-up claims the journal (takes its lock) just before it asks.
  bool claimed = false;
  for (int i = 0; i < 2000 && !claimed; ++i) {
    claimed = !OpenLocked(orphan, false).IsOpen();
    if (!claimed) std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(claimed);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const Bytes printed = FileContents(errors);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n"
                                                             << std::string(printed.begin(), printed.end());
  EXPECT_TRUE(std::filesystem::exists(folder.UserPalette()));
  EXPECT_EQ(FileContents(orphan), bytes);
  EXPECT_EQ(FindOrphanedJournals(JournalFolder()), std::vector<std::filesystem::path>{orphan});
}

}  // namespace
}  // namespace pelluma::testing
