// A journal whose last write was torn, or that is damaged before its end, gives back every step
// before that, says what could not be read, and is set aside after the recovery, never deleted.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/RecoverCommand.h"
#include "journal/JournalTestSupport.h"
#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

// The journals set aside in the state folder, by their contents.
std::vector<Bytes> SetAsideJournals() {
  std::vector<Bytes> kept;
  for (const auto& entry : std::filesystem::directory_iterator(JournalFolder()))
    if (entry.path().filename().string().starts_with("set-aside-")) kept.push_back(FileContents(entry.path()));
  return kept;
}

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
  EXPECT_TRUE(h.Window().Modified);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(SetAsideJournals(), std::vector<Bytes>{journal});
  // The recovered picture is in this window's own journal, the one live journal.
  EXPECT_EQ(LiveJournals(), std::vector<std::filesystem::path>{h.Window().Journal.CurrentPath()});
}

// Damage in a frame before the last: the box offers the picture of the step before it and says
// how many strokes could not be read (or that some could not, where the damaged frame held
// strokes of its own); the journal is set aside as it is; pelluma-cli recover says the same.
TEST(DamagedJournal, ARecoveryPastDamageGivesTheStepBeforeItSaysWhatIsLostAndKeepsTheJournal) {
  const struct {
    std::size_t frame;
    std::size_t offset;  // in the frame: 1 its length, 12 its contents
    int records;         // of the picture recovered
    const char* told;
    const char* cli;
  } cases[] = {
      {6, 1, 2, "4 strokes; the journal is damaged: 1 stroke could not be read",
       "The recovery journal is damaged: the picture lacks 1 stroke that could not be read.\n"},
      {3, 12, 1, "1 stroke; the journal is damaged: some strokes could not be read",
       "The recovery journal is damaged: the picture lacks some strokes that could not be read.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    ScratchFolder folder;
    std::filesystem::create_directories(JournalFolder());
    FramedJournal journal = FiveStrokeJournal();
    journal.bytes[journal.frames[c.frame] + c.offset] ^= 0x08;
    const std::filesystem::path path = JournalFolder() / "window-1-1-0.journal";
    PutFile(path, journal.bytes);

    std::ostringstream out, err;
    EXPECT_EQ(RunRecoverCommand({path.string(), "out.qfo"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find(c.cli), std::string::npos) << out.str();

    WindowHarness h;
    h.Host().QueueAnswer(MessageBoxResult::Yes);
    h.Window().OfferRecovery();
    h.Host().Flush();
    EXPECT_NE(h.Log().find("message: Recover picture: pelluma ended without saving a picture (Untitled, " +
                           std::string(c.told) + ", and it is kept as it is). Do you want to recover it?\n"),
              std::string::npos)
        << h.Log();
    EXPECT_EQ(h.Window().Picture->Count(), c.records);
    EXPECT_TRUE(h.Window().Modified);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(SetAsideJournals(), std::vector<Bytes>{journal.bytes});
    EXPECT_EQ(LiveJournals(), std::vector<std::filesystem::path>{h.Window().Journal.CurrentPath()});
  }
}

}  // namespace
}  // namespace pelluma::testing
