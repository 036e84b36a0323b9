// Ownership by lock: a journal is offered back only once no open file holds its lock, which
// a killed process gives up with its last descriptor.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "journal/JournalTestSupport.h"
#include "journal/OrphanedJournals.h"
#include "journal/RecoveryJournal.h"

namespace pelluma {
namespace {

using testing::PaintSession;
using testing::StateHome;

TEST(JournalLock, ARunningWindowsJournalIsNotAnOrphan) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession a(31), b(32);
  auto first = std::make_unique<RecoveryJournal>(folder);
  RecoveryJournal second(folder);
  a.Paint(5, [&] { first->Record(a.Picture, a.Recorder, "", true); });
  b.Paint(5, [&] { second.Record(b.Picture, b.Recorder, "", true); });
  ASSERT_TRUE(first->Flush());
  ASSERT_TRUE(second.Flush());
  const std::filesystem::path firstPath = first->CurrentPath();
  EXPECT_NE(firstPath, second.CurrentPath());  // two windows, two journals
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  // A second open file description of the same journal cannot take its lock.
  EXPECT_FALSE(OpenLocked(firstPath, false).IsOpen());
  EXPECT_FALSE(ClaimedJournal::Claim(firstPath));

  first.reset();  // the window ends without End: its lock goes with it
  EXPECT_EQ(FindOrphanedJournals(folder), std::vector<std::filesystem::path>{firstPath});
  auto claimed = ClaimedJournal::Claim(firstPath);
  ASSERT_TRUE(claimed);
  EXPECT_FALSE(ClaimedJournal::Claim(firstPath));  // a second starting window does not take it too
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  const JournalReadResult read = claimed->Read();
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, a.Picture, a.Recorder);
  EXPECT_TRUE(claimed->Remove());
  EXPECT_FALSE(std::filesystem::exists(firstPath));
  second.End();
}

// A real process killed at once (no destructor, no flush from its side): its journal becomes
// an orphan only when the kill has taken its lock away, and holds every step it recorded.
TEST(JournalLock, AKilledProcessLeavesAnOrphanWithEveryRecordedStep) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PaintSession session(33);
    RecoveryJournal journal(folder);
    session.Paint(80, [&] { journal.Record(session.Picture, session.Recorder, "/p/x.qfo", false); });
    const char ok = journal.Flush() ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    char never;
    (void)!::read(hold[0], &never, 1);  // waits for the kill
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  PaintSession same(33);
  same.Paint(80, [] {});
  const auto orphans = FindOrphanedJournals(folder);
  ASSERT_EQ(orphans.size(), 1u);
  auto claimed = ClaimedJournal::Claim(orphans[0]);
  ASSERT_TRUE(claimed);
  const JournalReadResult read = claimed->Read();
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, same.Picture, same.Recorder);
  EXPECT_EQ(read->Name, (PictureName{"/p/x.qfo", false}));
  for (int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
}

std::vector<std::uint8_t> HeaderOnly() {
  std::vector<std::uint8_t> header;
  AppendJournalHeader(header);
  return header;
}

// Half-made journals (a maker killed before naming its file) hold no more than a header and
// are cleared away; set-aside journals are never offered.
TEST(JournalLock, OnlyNamedJournalsOfEndedWindowsAreOffered) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  ASSERT_TRUE(EnsureJournalFolder(folder).Ok());
  const std::vector<std::uint8_t> header = HeaderOnly();
  const std::filesystem::path halfMade = JournalBeingMadePath(NewJournalPath(folder));
  testing::PutFile(halfMade, header);
  testing::PutFile(folder / "set-aside-2026-01-01-000000-window-1-2-3.journal", header);
  testing::PutFile(folder / "notes.txt", header);
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  EXPECT_FALSE(std::filesystem::exists(halfMade));
  EXPECT_TRUE(std::filesystem::exists(folder / "set-aside-2026-01-01-000000-window-1-2-3.journal"));
  EXPECT_TRUE(FindOrphanedJournals(home.Path() / "missing").empty());
}

// A link in the state folder is never followed, whatever it is named.
TEST(JournalLock, ALinkNamedLikeAJournalIsNotOpened) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  ASSERT_TRUE(EnsureJournalFolder(folder).Ok());
  testing::PutFile(home.Path() / "elsewhere", HeaderOnly());
  std::filesystem::create_symlink(home.Path() / "elsewhere", folder / "window-1-2-3.journal");
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  EXPECT_FALSE(ClaimedJournal::Claim(folder / "window-1-2-3.journal"));
}

}  // namespace
}  // namespace pelluma
