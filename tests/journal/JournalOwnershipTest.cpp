// Whatever fails, a running window has exactly one journal, locked: a fresh file that cannot be
// made leaves the previous one locked, never on disk for another start to take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <functional>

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

bool LockIsFree(const std::filesystem::path& path) { return OpenLocked(path, false).IsOpen(); }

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
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, session.Picture, session.Recorder);
  journal.End();
  EXPECT_TRUE(LiveJournalsIn(folder).empty());
}

// While the disk stays full the failure is told once, whatever order the writer's and the sync
// thread's work ends in, and again only after the journal has worked again.
TEST(JournalOwnership, AFullDiskIsToldOnceUntilTheJournalWorksAgain) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PaintSession session(100 + static_cast<unsigned>(round));
    RecoveryJournal journal(folder);
    const auto record = [&] { journal.Record(session.Picture, session.Recorder, "", true); };
    session.Paint(3, record);
    ASSERT_TRUE(journal.Flush());
    int told = 0;
    {
      session.Paint(1, record);      // its sync may still be under way when the next steps fail
      const FileSizeLimit limit(8);  // not even a fresh journal's header
      for (int step = 0; step < 6; ++step) {
        session.Paint(1, record);
        told += journal.TakeFailure().has_value();
      }
      journal.Flush();
      told += journal.TakeFailure().has_value();
    }
    EXPECT_EQ(told, 1);
    session.Paint(1, record);
    ASSERT_TRUE(journal.Flush());
    EXPECT_FALSE(journal.TakeFailure());
    journal.End();
  }
}

// A reason that is a sentence already is not given a second full stop.
TEST(JournalOwnership, TheFailureIsOneSentenceWhateverTheReason) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  const std::function<void()> makes[] = {
      [&] { testing::PutFile(folder, {1}); },  // a file where the folder goes
      [&] {
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
      },  // not private
  };
  for (const auto& make : makes) {
    std::filesystem::remove_all(folder);
    make();
    PaintSession session(3);
    RecoveryJournal journal(folder);
    session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
    EXPECT_FALSE(journal.Flush());
    const auto failure = journal.TakeFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->find(".."), std::string::npos) << *failure;
    EXPECT_TRUE(failure->ends_with(". Save the picture to keep it safe.")) << *failure;
  }
}

}  // namespace
}  // namespace pelluma
