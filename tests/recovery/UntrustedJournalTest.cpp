// A journal names a file that Save replaces: a journal folder or journal that is not the user's
// own, or that others can write, is refused with a box that says why, as ssh and gpg refuse
// such files; nothing from it is offered, and nothing is journaled into such a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/FileReason.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::test {
namespace {

constexpr uid_t SomeoneElse = 12345;

// Whether the test may give a file to another user (only the superuser may).
bool CanGiveAway(const std::filesystem::path& path) { return ::chown(path.c_str(), SomeoneElse, SomeoneElse) == 0; }

TEST(UntrustedJournal, AFolderOrJournalOthersCanChangeIsRefusedWithABoxAndNothingIsOffered) {
  struct Case {
    const char* name;
    bool folder;  // the folder is changed, else the journal in it
    mode_t mode;  // 0: the owner is changed instead
    const char* reason;
  };
  const Case cases[] = {
      {"folder anyone can write", true, 0777,
       "can be changed by other users (its mode is 0777), so it is not trusted."},
      {"folder its group can write", true, 0770,
       "can be changed by other users (its mode is 0770), so it is not trusted."},
      {"folder of another user", true, 0, "belongs to another user (user number 12345), so it is not trusted."},
      {"journal anyone can write", false, 0666,
       "can be changed by other users (its mode is 0666), so it is not trusted."},
      {"journal its group can write", false, 0620,
       "can be changed by other users (its mode is 0620), so it is not trusted."},
      {"journal of another user", false, 0, "belongs to another user (user number 12345), so it is not trusted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const Bytes users{'m', 'i', 'n', 'e'};
    PutFile("victim.qfo", users);
    std::filesystem::create_directories(JournalFolder());
    ::chmod(JournalFolder().c_str(), 0700);
    const std::filesystem::path planted = JournalFolder() / "window-1-1-0.journal";
    PutFile(planted, OneStrokeJournal({Absolute("victim.qfo"), false}));
    ::chmod(planted.c_str(), 0600);
    const std::filesystem::path changed = c.folder ? JournalFolder() : planted;
    if (c.mode != 0)
      ASSERT_EQ(::chmod(changed.c_str(), c.mode), 0);
    else if (!CanGiveAway(changed))
      continue;  // only the superuser can make this case

    WindowHarness h;
    h.Host().QueueAnswer(MessageBoxResult::Yes);
    h.Window().OfferRecovery();
    h.Host().Flush();
    // A journal set aside is named first, as every box about a file begins.
    std::string what = "The recovery journals' folder \"" + JournalFolder().string() + "\" ";
    if (!c.folder) {
      what = Quoted(planted.filename());
      what += ": The recovery journal ";
      what += Quoted(planted);
      what += ' ';
    }
    EXPECT_NE(h.Log().find("message: Recover picture: " + what + c.reason), std::string::npos) << h.Log();
    EXPECT_EQ(h.Log().find("Do you want to recover it?"), std::string::npos) << h.Log();
    EXPECT_TRUE(h.Window().Session().Untitled);
    EXPECT_FALSE(h.Window().Session().Modified);
    if (c.folder) {
      // Nor is a journal kept there: the first stroke is told it cannot be.
      RecordStroke(h, 6, 10);
      ASSERT_FALSE(h.SetUpSession().Journal.Flush());
      h.Timer();
      EXPECT_NE(h.Log().find("message: Recovery journal: The recovery journal cannot be written: " + what + c.reason +
                             " Save the picture to keep it safe.\n"),
                std::string::npos)
          << h.Log();
      EXPECT_TRUE(std::filesystem::exists(planted));  // left where it is, in a folder not the user's to tidy
    } else {
      EXPECT_FALSE(std::filesystem::exists(planted));  // set aside, never offered again
    }
    EXPECT_EQ(h.Log().find(".."), std::string::npos) << h.Log();
    EXPECT_EQ(FileContents("victim.qfo"), users);
  }
}

}  // namespace
}  // namespace pelluma::test
