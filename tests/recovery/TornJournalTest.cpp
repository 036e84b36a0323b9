// A journal whose last write was torn gives back every step before it, says that the last
// stroke could not be read, and is set aside after the recovery, never deleted.
#include <gtest/gtest.h>

#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::test {
namespace {

TEST(TornJournal, ARecoveryThatLostTheLastStepSaysSoAndKeepsTheJournal) {
  ScratchFolder folder;
  std::filesystem::create_directories(JournalFolder());
  Bytes journal = OneStrokeJournal({"", true});
  Bytes next;
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  AppendStateFrame(next, 2, 0, 50, empty);
  journal.insert(journal.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(next.size() / 2));
  const std::filesystem::path path = JournalFolder() / "window-1-1-0.journal";
  PutFile(path, journal);

  WindowHarness h;
  h.Host().QueueAnswer(MessageBoxResult::Yes);
  h.Window().OfferRecovery();
  h.Host().Flush();
  EXPECT_NE(h.Log().find("message: Recover picture: pelluma ended without saving a picture (Untitled, 1 stroke; "
                         "the last stroke could not be read, and the journal is kept as it is). Do you want to "
                         "recover it?\n"),
            std::string::npos)
      << h.Log();
  EXPECT_TRUE(h.Window().Session().Modified);
  EXPECT_FALSE(std::filesystem::exists(path));
  std::vector<Bytes> kept;
  for (const auto& entry : std::filesystem::directory_iterator(JournalFolder()))
    if (entry.path().filename().string().starts_with("set-aside-")) kept.push_back(FileContents(entry.path()));
  EXPECT_EQ(kept, std::vector<Bytes>{journal});
  // The recovered picture is in this window's own journal, the one live journal.
  EXPECT_EQ(LiveJournals(), std::vector<std::filesystem::path>{h.Window().Session().Journal.CurrentPath()});
}

}  // namespace
}  // namespace pelluma::test
