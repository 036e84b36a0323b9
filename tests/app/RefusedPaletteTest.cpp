// A palette file in the current directory that start-up refuses (a link, a file of the wrong
// size, anything but a regular file) is never written over, at a close or at a session's end;
// the user's own palette is used instead, and a box says why once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "app/PalettePlace.h"
#include "palette/PaletteFile.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Encodes the default slots with the given CurrentSlot and TubeCount, so the tube count alone
// tells a test which palette was loaded: 25 for one put in the current directory, 20 for the
// user's, 17 for the built-in defaults.
Bytes PaletteBytes(std::uint8_t current, std::uint8_t tubes) {
  const auto a = EncodePalette({DefaultPalette, current, tubes});
  return {a.begin(), a.end()};
}

void PutUsersPalette(const ScratchFolder& folder, std::uint8_t current, std::uint8_t tubes) {
  std::filesystem::create_directories(folder.UserPalette().parent_path());
  test::PutFile(folder.UserPalette(), PaletteBytes(current, tubes));
}

// How the window ends: a close, or the session's end (SIGTERM, SIGHUP and SIGINT).
const struct Ending {
  const char* name;
  std::function<void(WindowHarness&)> end;
} Endings[] = {
    {"quit", [](WindowHarness& h) { h.Menu(CM_EXIT); }},
    {"session end", [](WindowHarness& h) { h.Window().EndSession(); }},
    {"abrupt end in a box", [](WindowHarness& h) { h.Window().PrepareAbruptEnd(); }},
};

TEST(RefusedPalette, APaletteHereThatIsRefusedIsNeverWrittenAndTheUsersOwnIsUsedAndSaidOnce) {
  struct Case {
    const char* name;
    // Run after the scratch folder and the user's palette are in place and before the window is
    // built, since start-up is when the palette is chosen. It returns void, which gtest needs of a
    // function that uses ASSERT_EQ, as the FIFO case does.
    std::function<void()> make;   // makes "palette.pen" here
    const char* reason;           // in the box
    std::function<void()> check;  // what is here afterwards, unchanged
  };
  // A valid palette but for its length, 490 + 1 = 491 bytes. Were the extra byte ignored, the
  // window would show 25 tubes and the check for 20 would fail.
  const Bytes longer = [] {
    Bytes b = PaletteBytes(3, 25);
    b.push_back('\n');  // an editor's newline
    return b;
  }();
  // Five cases times three endings give 15 runs. Opening a FIFO for reading normally waits for a
  // writer, so a start-up that treated it as a regular file would hang here instead of failing.
  const Case cases[] = {
      {"a link to a file of the user's",
       [] {
         test::PutFile("bashrc", {'e', 'c', 'h', 'o', '\n'});
         std::filesystem::create_symlink("bashrc", "palette.pen");
       },
       "it is a symbolic link, which is not followed here.",
       [] {
         // Both halves matter: writing through the link would change bashrc, while renaming a new
         // file over it would leave bashrc alone but replace the link.
         EXPECT_TRUE(std::filesystem::is_symlink("palette.pen"));
         EXPECT_EQ(FileContents("bashrc"), (Bytes{'e', 'c', 'h', 'o', '\n'}));
       }},
      {"a link to a valid palette",
       [] {
         // The target would load if followed, so this refusal rests on the link alone; 25 tubes
         // instead of 20 would show that it had been read.
         test::PutFile("elsewhere.pen", PaletteBytes(3, 25));
         std::filesystem::create_symlink("elsewhere.pen", "palette.pen");
       },
       "it is a symbolic link, which is not followed here.",
       [] { EXPECT_EQ(FileContents("elsewhere.pen"), PaletteBytes(3, 25)); }},
      {"a dangling link", [] { std::filesystem::create_symlink("autostart/evil.desktop", "palette.pen"); },
       "it is a symbolic link, which is not followed here.",
       [] {
         EXPECT_FALSE(std::filesystem::exists("autostart"));
         EXPECT_TRUE(std::filesystem::is_symlink("palette.pen"));
       }},
      {"one byte too many", [&] { test::PutFile("palette.pen", longer); }, "it is 491 bytes long",
       [&] { EXPECT_EQ(FileContents("palette.pen"), longer); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("palette.pen", 0600), 0); }, "a FIFO (named pipe), not a regular file.",
       [] { EXPECT_TRUE(std::filesystem::is_fifo("palette.pen")); }},
  };
  for (const Case& c : cases) {
    for (const Ending& ending : Endings) {
      SCOPED_TRACE(std::string(c.name) + ", " + ending.name);
      ScratchFolder folder;
      PutUsersPalette(folder, 2, 20);
      c.make();
      ::testing::internal::CaptureStderr();
      {
        // The block destroys the window before c.check() runs, so a write made as late as the
        // destructor is seen too.
        WindowHarness h;
        EXPECT_EQ(h.Window().Strip().TubeCount, 20);  // the user's own
        h.Window().TellPaletteNotice();
        h.Window().TellPaletteNotice();  // once only
        const std::string log = h.Log();
        const std::string box = "message: Palette not used: The palette file \"palette.pen\" in the current folder";
        // Must stop the test on a miss: find and rfind would both return npos, and the once-only
        // check below would pass without a box.
        ASSERT_NE(log.find(box), std::string::npos) << log;
        EXPECT_EQ(log.find(box), log.rfind(box)) << log;  // once
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_NE(log.find("Your own palette \"" + folder.UserPalette().string() + "\" is used instead.\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find(".."), std::string::npos) << log;
        // The stored slot is 2, so a 4 at byte 483 afterwards proves that the end wrote the user's
        // file and did not merely leave it there.
        h.SetUpStrip().CurrentSlot = 4;
        ending.end(h);
        EXPECT_EQ(h.Log().find("Palette not saved"), std::string::npos) << h.Log();
      }
      ::testing::internal::GetCapturedStderr();
      c.check();
      EXPECT_EQ(FileContents(folder.UserPalette())[483], 4);  // the palette used is the one written
    }
  }
}

TEST(RefusedPalette, AUsersPaletteThatIsRefusedStaysAsItIsAndTheDefaultsAreNotSaved) {
  ScratchFolder folder;
  Bytes damaged = PaletteBytes(2, 20);
  damaged.push_back('\n');
  std::filesystem::create_directories(folder.UserPalette().parent_path());
  test::PutFile(folder.UserPalette(), damaged);
  ::testing::internal::CaptureStderr();
  // One folder serves all three endings, so each later window starts from the same damaged file
  // that the one before had to leave unchanged.
  for (const Ending& ending : Endings) {
    SCOPED_TRACE(ending.name);
    WindowHarness h;
    EXPECT_EQ(h.Window().Strip().TubeCount, 17);
    h.Window().TellPaletteNotice();
    EXPECT_NE(h.Log().find("message: Palette not used: The palette file \"" + folder.UserPalette().string() +
                           "\" is not used and is left as it is. The palette file is damaged: it is 491 bytes long"),
              std::string::npos)
        << h.Log();
    ending.end(h);
    EXPECT_EQ(FileContents(folder.UserPalette()), damaged);
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists("palette.pen"));
}

// Accepted at start-up, but replaced by a link before the end: the link is not written through.
TEST(RefusedPalette, APaletteHereThatBecameALinkIsNotWrittenThrough) {
  ScratchFolder folder;
  test::PutFile("palette.pen", PaletteBytes(3, 25));
  test::PutFile("bashrc", {'x'});
  ::testing::internal::CaptureStderr();
  {
    WindowHarness h;
    // 25 shows that the file here was accepted, which also makes it the place to write at the end.
    EXPECT_EQ(h.Window().Strip().TubeCount, 25);
    // The swap comes after start-up's check, so only a check at writing time can catch it. The old
    // file goes first because create_symlink fails on a name that exists.
    std::filesystem::remove("palette.pen");
    std::filesystem::create_symlink("bashrc", "palette.pen");
    h.Menu(CM_EXIT);
    EXPECT_NE(h.Log().find("message: Palette not saved: \"palette.pen\": The palette could not be saved. Cannot "
                           "write \"palette.pen\": it is a symbolic link, not a regular file.\n"),
              std::string::npos)
        << h.Log();
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(FileContents("bashrc"), Bytes{'x'});
  // A refused write is not redirected to the user's palette.
  EXPECT_FALSE(std::filesystem::exists(folder.UserPalette()));
}

// Through the real start-up: the box comes once the window is shown, before any recovery.
TEST(RefusedPalette, TheHeadlessHostPrintsTheBoxOnceAtStartUp) {
  ScratchFolder folder;
  test::PutFile("target", {'t'});
  std::filesystem::create_symlink("target", "palette.pen");
  ::testing::internal::CaptureStderr();
  const test::ScriptResult run = test::RunScript("menu quit\n");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Compares the entire output, so a second box or another message would fail too. The user's
  // palette is named though no file exists there yet; quitting creates it, as the size check below
  // shows.
  EXPECT_EQ(run.out,
            "message: Palette not used: The palette file \"palette.pen\" in the current folder is not used and "
            "is left as it is. The file cannot be opened: it is a symbolic link, which is not followed here. "
            "Your own palette \"" +
                folder.UserPalette().string() + "\" is used instead.\n");
  EXPECT_EQ(FileContents("target"), Bytes{'t'});
  EXPECT_EQ(FileContents(folder.UserPalette()).size(), PaletteFileSize);
}

}  // namespace
}  // namespace pelluma::test
