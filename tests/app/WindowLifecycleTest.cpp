// Start-up, set-up, Quit and the destructor of the main window on the headless host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/PalettePlace.h"
#include "palette/PaletteFile.h"
#include "support/WindowHarness.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

TEST(WindowLifecycle, StartsWithTheInitialValuesAndTheLayoutOfA1024By768Window) {
  ScratchFolder folder;
  WindowHarness h;
  ScribbleWindow& w = h.Window();
  EXPECT_EQ(w.Attr.caption, ProgramNameAndVersion);
  EXPECT_EQ(w.GetClassName(), "ColorScribble");
  EXPECT_EQ(w.Attr.menu, 44);
  EXPECT_EQ(std::make_pair(w.Attr.width, w.Attr.height), std::make_pair(1024, 768));
  EXPECT_EQ(w.Strip().Layout.CanvasWidth, 1024);
  EXPECT_EQ(w.Strip().Layout.CanvasHeight, 768);
  // The strip takes the last 260 of 768 rows. Its tubes span 20 rows from 535 to 555, and
  // LevelBase is the row just above TubeBottom.
  EXPECT_EQ(w.Strip().Layout.StripTop, 508);
  EXPECT_EQ(w.Strip().Layout.TubeTop, 535);
  EXPECT_EQ(w.Strip().Layout.TubeBottom, 555);
  EXPECT_EQ(w.Strip().Layout.LevelBase, 554);
  EXPECT_EQ(w.Strip().TubeLimit, 32);
  // With 17 tubes the scratch slot is TubeCount + 1 = 18. It moves with the count; the mirror slot
  // at TubeLimit + 1 = 33 does not.
  EXPECT_EQ(w.Strip().TubeCount, 17);
  EXPECT_EQ(w.Strip().CurrentSlot, 6);
  EXPECT_EQ(w.Strip().Slots[0], DefaultPalette[0]);
  EXPECT_EQ(w.Strip().MixtureBrushColour, (RgbBytes{220, 255, 255}));
  // The scratch slot and the mirror slot start with the mixture's paint.
  EXPECT_EQ(ColourOf(w.Strip().Slots[18]), ColourOf(w.Strip().Slots[0]));
  EXPECT_EQ(ColourOf(w.Strip().Slots[33]), ColourOf(w.Strip().Slots[0]));
  EXPECT_EQ(w.Session().Recorder.LoadedPaint(), (StrokePaint{0, 0, 255, 0, 17}));  // slot 6, green
  EXPECT_EQ(w.Session().Recorder.PointCount(), 0);
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[0], CodeEntry(EmptyCode));
  EXPECT_EQ(w.Stroke().History, StrokeHistory{});
  EXPECT_EQ(w.Session().Picture->Count(), 0);
  EXPECT_EQ(w.Session().Picture->Capacity(), 50);
  EXPECT_FALSE(w.Session().Modified);
  EXPECT_TRUE(w.Session().Untitled);
  EXPECT_TRUE(w.Strip().BackgroundBrush.has_value());
  EXPECT_FALSE(w.Strip().PaperPen.has_value());
  // Set-up started timer 1 every 50 ms and left the strip to the first tick.
  EXPECT_TRUE(h.Host().TimerActive());
  EXPECT_EQ(h.Host().TimerPeriod(), 50);
  EXPECT_TRUE(w.TimerRunning());
  EXPECT_TRUE(w.Strip().StripDirty);
  EXPECT_EQ(h.Host().Repaints(), 1);
}

TEST(WindowLifecycle, QuitWritesThe490BytePaletteFileWithoutAsking) {
  ScratchFolder folder;
  WindowHarness h;
  h.Menu(CM_EXIT);
  EXPECT_FALSE(h.Alive());
  EXPECT_FALSE(h.Host().TimerActive());
  EXPECT_EQ(h.Log(), "");
  EXPECT_FALSE(std::filesystem::exists("palette.pen"));  // the user's own, not beside the pictures
  const auto bytes = FileContents(folder.UserPalette());
  // Stops a short file before the indexing below. The layout checked is CurrentSlot at 483,
  // TubeCount at 484 and five bytes of 255 at 485 to 489, which ends the 490 bytes.
  ASSERT_EQ(bytes.size(), 490u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 5, bytes.end()), std::vector<std::uint8_t>(5, 255));
  EXPECT_EQ(bytes[483], 6);   // CurrentSlot
  EXPECT_EQ(bytes[484], 17);  // TubeCount
}

TEST(WindowLifecycle, ClosingFromTheSystemMenuEndsTheProgramLikeQuit) {
  ScratchFolder folder;
  WindowHarness h;
  h.Host().Close();
  EXPECT_FALSE(h.Alive());
  EXPECT_EQ(FileContents(folder.UserPalette()).size(), 490u);
}

TEST(WindowLifecycle, ARefusedTimerShowsTheBoxThenEndsAndStillWritesThePalette) {
  ScratchFolder folder;
  // The refusal is passed to the constructor because start-up runs there, so the window has
  // already ended when this line returns.
  WindowHarness h(/*refuseTimer=*/true);
  EXPECT_FALSE(h.Alive());
  EXPECT_EQ(h.Log(), "message: タイマ－不足: 必要なタイマ－が確保できないので終了します。\n");
  // An accepted start gives one repaint; here the end comes before it.
  EXPECT_EQ(h.Host().Repaints(), 0);
  EXPECT_EQ(FileContents(folder.UserPalette()).size(), 490u);
}

TEST(WindowLifecycle, APaletteFileIsReadAtStartAndWrittenBackAtTheEnd) {
  ScratchFolder folder;
  PaletteContents stored{DefaultPalette, 20, 24};
  // The first five values are the paint the recorder must load, because slot 20 is current. Slot
  // 20 is a tube only because 24 are stored; the default count is 17.
  stored.Slots[20] = {3, 10, 20, 30, 40, 5, 6};
  stored.Slots[0].Level = 77;
  test::PutPaletteFile(stored);
  {
    WindowHarness h;
    EXPECT_EQ(h.Window().Strip().TubeCount, 24);
    EXPECT_EQ(h.Window().Strip().CurrentSlot, 20);
    EXPECT_EQ(h.Window().Strip().Slots[20], stored.Slots[20]);
    EXPECT_EQ(h.Window().Session().Recorder.LoadedPaint(), (StrokePaint{3, 10, 20, 30, 40}));
    // The mixture's paint goes to the new scratch slot, 25.
    EXPECT_EQ(ColourOf(h.Window().Strip().Slots[25]), ColourOf(stored.Slots[0]));
    h.Menu(CM_EXIT);
  }
  const auto bytes = FileContents("palette.pen");
  // Not a byte-for-byte round trip: start-up copies the mixture's paint into scratch slot 24 + 1 =
  // 25 and mirror slot 33, and the palette written at the end includes both copies.
  auto expected = stored;
  CopyPaint(stored.Slots[0], expected.Slots[25]);
  CopyPaint(stored.Slots[0], expected.Slots[33]);
  const auto encoded = EncodePalette(expected);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

TEST(WindowLifecycle, AFailedPaletteWriteIsReportedInABoxAndTheShutdownGoesOn) {
  ScratchFolder folder;
  // A palette here makes this path the one written at the end, which the swap to a directory below
  // relies on.
  test::PutPaletteFile({DefaultPalette, 6, 17});
  ::testing::internal::CaptureStderr();
  WindowHarness h;
  // The palette here, but by the end nothing can be renamed over it.
  std::filesystem::remove("palette.pen");
  // A file cannot be renamed over a directory, so the write fails whatever the user's rights.
  std::filesystem::create_directory("palette.pen");
  h.Menu(CM_EXIT);
  // The capture must cover the exit and end before the checks, since the failure goes both to
  // stderr and to a box.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(h.Alive());
  EXPECT_FALSE(h.Host().TimerActive());  // the timer was still stopped after the failure
  EXPECT_NE(err.find("pelluma: \"palette.pen\": cannot write the palette file: "), std::string::npos) << err;
  EXPECT_NE(h.Log().find("message: Palette not saved: \"palette.pen\": The palette could not be saved. "),
            std::string::npos)
      << h.Log();
  EXPECT_FALSE(std::filesystem::exists(folder.UserPalette()));
}

TEST(WindowLifecycle, AUserPaletteFolderThatCannotBeMadeIsReportedInABox) {
  ScratchFolder folder;
  // A regular file in the place of the configuration folder: no folder can be created beneath it,
  // so the write has nowhere to go.
  test::PutFile("not-a-folder", {1});
  ::setenv("XDG_CONFIG_HOME", (folder / "not-a-folder").c_str(), 1);  // the folder restores it
  ::testing::internal::CaptureStderr();
  {
    WindowHarness h;
    h.Menu(CM_EXIT);
    EXPECT_NE(h.Log().find("message: Palette not saved: \""), std::string::npos) << h.Log();
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists("palette.pen"));
}

// What a host that keeps the window's files itself asks, through the framework's window alone.
TEST(WindowLifecycle, AHostAsksThroughTheFrameWindowForThePaletteUnsavedChangesAndThePlay) {
  ScratchFolder folder;
  WindowHarness h;
  FrameWindow& frame = h.Window();
  EXPECT_EQ(frame.PaletteFile(), folder.UserPalette().string());
  EXPECT_FALSE(frame.HasUnsavedChanges());
  EXPECT_FALSE(frame.Playing());

  ASSERT_TRUE(frame.WritePaletteNow());
  EXPECT_EQ(FileContents(folder.UserPalette()).size(), 490u);
  std::filesystem::remove(folder.UserPalette());
  std::filesystem::create_directory(folder.UserPalette());  // nothing can be renamed over it now
  EXPECT_FALSE(frame.WritePaletteNow());
  // Clears the path again so that a palette write at the window's end is not blocked.
  std::filesystem::remove(folder.UserPalette());

  // Start-up leaves the strip undrawn until the first tick, so one tick comes before the presses.
  h.Timer();
  h.LeftClick(40, 520);  // a tube
  // Rows 100 to 140 lie above StripTop, 508, so this is a stroke on the canvas, while the click at
  // row 520 was in the strip.
  h.LeftDown(100, 100);
  h.Move(180, 140);
  h.LeftUp(180, 140);
  EXPECT_TRUE(frame.HasUnsavedChanges());
  h.Menu(CM_VIEWPLAY);
  EXPECT_TRUE(frame.Playing());
  h.Menu(CM_VIEWPLAY);  // the command again stops it
  EXPECT_FALSE(frame.Playing());
  h.Host().QueueChoice("picture.qfo");
  h.Menu(CM_FILESAVEAS);
  EXPECT_FALSE(frame.HasUnsavedChanges());
}

// Which file is the palette: the one in the current directory when there is one, else the user's.
TEST(WindowLifecycle, ThePaletteHereWinsOverTheUsersOwnAndEachIsWrittenBackWhereItWasRead) {
  ScratchFolder folder;
  PaletteContents users{DefaultPalette, 2, 20};
  PaletteContents here{DefaultPalette, 3, 25};
  const auto put = [](const std::filesystem::path& p, const PaletteContents& c) {
    // A bare "palette.pen" has an empty parent path, which names no folder to create, so "." is
    // used.
    std::filesystem::create_directories(p.parent_path().empty() ? "." : p.parent_path());
    const auto bytes = EncodePalette(c);
    test::PutFile(p, test::Bytes(bytes.begin(), bytes.end()));
  };
  put(folder.UserPalette(), users);
  {
    WindowHarness h;
    EXPECT_EQ(h.Window().Strip().TubeCount, 20);  // the user's
    // Differs from the stored 2, so byte 483 shows a real write and not the old file.
    h.SetUpStrip().CurrentSlot = 4;
    h.Menu(CM_EXIT);
  }
  EXPECT_FALSE(std::filesystem::exists("palette.pen"));
  EXPECT_EQ(FileContents(folder.UserPalette())[483], 4);
  put("palette.pen", here);
  {
    WindowHarness h;
    EXPECT_EQ(h.Window().Strip().TubeCount, 25);  // the one here
    h.SetUpStrip().CurrentSlot = 5;
    h.Menu(CM_EXIT);
  }
  EXPECT_EQ(FileContents("palette.pen")[483], 5);
  // The 4 is from the first window; the second wrote 5, so a write to both files would show here.
  EXPECT_EQ(FileContents(folder.UserPalette())[483], 4);  // left alone
}

TEST(PalettePlace, TheUsersPaletteFollowsTheBaseDirectoryVariables) {
  ScratchFolder folder;
  struct Case {
    const char* config;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // The last row must stay last: it leaves both variables unset for the ChooseStartPalette check
  // after the loop. An empty value counts as unset, as the third row shows.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/pelluma/palette.pen"},
      {nullptr, "/home/u", "/home/u/.config/pelluma/palette.pen"},
      {"", "/home/u", "/home/u/.config/pelluma/palette.pen"},
      {"relative/cfg", "/home/u", "/home/u/.config/pelluma/palette.pen"},  // not absolute: ignored
      {nullptr, nullptr, ""},
  };
  const char* oldHome = ::getenv("HOME");
  // Copied before the loop, because setenv may invalidate the pointer getenv returned. Afterwards
  // oldHome only tells whether HOME was set.
  const std::string savedHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    if (c.config)
      ::setenv("XDG_CONFIG_HOME", c.config, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (c.home)
      ::setenv("HOME", c.home, 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(UserPalettePath().string(), c.expected) << (c.config ? c.config : "(unset)");
  }
  EXPECT_EQ(ChooseStartPalette(32).WritePath, std::filesystem::path("palette.pen"));  // with neither, nowhere else
  // When HOME was unset to begin with, nothing is needed: the last case has just unset it.
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace pelluma::test
