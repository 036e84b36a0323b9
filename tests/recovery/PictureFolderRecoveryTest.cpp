// A recovered picture is saved where it was painted, whatever the current folder of the start
// that recovers it: its name is absolute from the moment it is chosen, in the window and in the
// journal, and the recovery box names its folder.
#include <gtest/gtest.h>

#include "cli/RunScriptCommand.h"
#include "document/PictureFile.h"
#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

const std::string Stroke = "timer\ndown left 100 100\nmove 120 110\nmove 140 120\nup left 140 120\n";

TEST(PictureFolderRecovery, APictureOpenedByARelativeNameIsRecoveredAndSavedInItsOwnFolder) {
  ScratchFolder folder;
  std::filesystem::create_directories("A");
  std::filesystem::create_directories("B");
  std::filesystem::current_path("A");
  const std::string painted = Absolute("pic.qfo");
  {
    WindowHarness h;
    RecordStroke(h, 6, 10);
    h.Host().QueueChoice("pic.qfo");
    h.Menu(CM_FILESAVEAS);
    h.Menu(CM_EXIT);
  }
  // Opened by its bare name, as a command line or a dialog in this folder would give it.
  const ProcessResult crashed = RunScriptProcess("choose pic.qfo\nmenu open\n" + Stroke + "crash\n");
  ASSERT_EQ(crashed.status, CrashExitStatus) << crashed.out;
  ASSERT_EQ(LiveJournals().size(), 1u);
  {
    auto claimed = ClaimedJournal::Claim(LiveJournals()[0]);
    ASSERT_TRUE(claimed);
    const JournalReadResult read = claimed->Read();
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read->Name.FileName, painted);  // the journal holds the absolute name
  }

  std::filesystem::current_path("../B");
  const Bytes unrelated{'m', 'i', 'n', 'e'};
  PutFile("pic.qfo", unrelated);
  WindowHarness h;
  h.Host().QueueAnswer(MessageBoxResult::Yes);
  h.Window().OfferRecovery();
  h.Host().Flush();
  EXPECT_NE(h.Log().find("message: Recover picture: pelluma ended without saving a picture (pic.qfo in " +
                         std::filesystem::path(painted).parent_path().string() + ", 2 strokes)."),
            std::string::npos)
      << h.Log();
  EXPECT_EQ(h.Window().FileName, painted);
  h.Menu(CM_FILESAVE);
  EXPECT_EQ(h.Log().find("File exists"), std::string::npos) << h.Log();
  EXPECT_EQ(FileContents("pic.qfo"), unrelated);  // this folder's file is not touched
  const PictureReadResult saved = ReadPicture(painted);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_FALSE(h.Window().Modified);
}

// A journal of an earlier version may hold a bare name: its folder cannot be known, so the
// picture comes back as a new one and Save asks where it goes.
TEST(PictureFolderRecovery, ABareNameInAJournalIsNotSavedIntoTheCurrentFolder) {
  ScratchFolder folder;
  std::filesystem::create_directories(JournalFolder());
  PutFile(JournalFolder() / "window-1-1-0.journal", OneStrokeJournal({"pic.qfo", false}));
  const Bytes unrelated{'m', 'i', 'n', 'e'};
  PutFile("pic.qfo", unrelated);

  WindowHarness h;
  h.Host().QueueAnswer(MessageBoxResult::Yes);
  h.Window().OfferRecovery();
  h.Host().Flush();
  EXPECT_NE(h.Log().find("(pic.qfo, from a folder not known, 1 stroke)"), std::string::npos) << h.Log();
  EXPECT_TRUE(h.Window().Untitled);
  h.Host().QueueChoice(std::nullopt);
  h.Menu(CM_FILESAVE);
  EXPECT_NE(h.Log().find("dialog: saveas: .qfo"), std::string::npos) << h.Log();
  EXPECT_EQ(FileContents("pic.qfo"), unrelated);
}

}  // namespace
}  // namespace pelluma::testing
