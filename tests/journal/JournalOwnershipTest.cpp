// Whatever fails, a running window has exactly one journal, locked: a fresh file that cannot be
// made leaves the previous one locked, never on disk for another start to take.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>

#include "journal/JournalTestSupport.h"
#include "journal/OrphanedJournals.h"
#include "journal/RecoveryJournal.h"

namespace pelluma {
namespace {

using testing::FileContents;
using testing::FileSizeLimit;
using testing::PaintSession;
using testing::StateHome;

std::vector<std::filesystem::path> LiveJournalsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (IsLiveJournalName(entry.path().filename().string())) found.push_back(entry.path());
  return found;
}

bool LockIsFree(const std::filesystem::path& path) {
  return OpenLocked(path, false).IsOpen();
}

TEST(JournalOwnership, AFreshJournalThatCannotBeMadeLeavesThePreviousOneLockedAndTheOnlyOne) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession session(7);
  RecoveryJournal journal(folder);
  session.Paint(5, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ASSERT_TRUE(journal.Flush());
  const std::filesystem::path first = journal.CurrentPath();
  {
    // The disk is full: the step fails, and so does the fresh file the next step begins, at its
    // first bytes.
    const FileSizeLimit limit(8);
    for (int step = 0; step < 3; ++step) {
      session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
      EXPECT_FALSE(journal.Flush());
      const auto live = LiveJournalsIn(folder);
      ASSERT_EQ(live, std::vector<std::filesystem::path>{first}) << "step " << step;
      EXPECT_FALSE(LockIsFree(first)) << "step " << step << ": the window's journal was left unlocked";
      EXPECT_TRUE(FindOrphanedJournals(folder).empty());
    }
  }
  ASSERT_TRUE(journal.TakeFailure());
  // Writing works again: one fresh journal with everything replaces it.
  session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ASSERT_TRUE(journal.Flush());
  const auto live = LiveJournalsIn(folder);
  ASSERT_EQ(live, std::vector<std::filesystem::path>{journal.CurrentPath()});
  EXPECT_NE(live[0], first);
  EXPECT_FALSE(LockIsFree(live[0]));
  const JournalReadResult read = ParseJournal(FileContents(live[0]));
  ASSERT_EQ(read.Status, JournalStatus::Recovered) << read.Error;
  testing::ExpectSameState(*read.Recovered, session.Picture, session.Recorder);
  journal.End();
  EXPECT_TRUE(LiveJournalsIn(folder).empty());
}

}  // namespace
}  // namespace pelluma
