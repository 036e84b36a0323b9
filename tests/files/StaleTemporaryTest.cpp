// Temporary files that a killed save left behind are cleared at the next save of the same file;
// only names of exactly our pattern, only regular files, only when their process is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileTestSupport.h"
#include "files/TemporaryFiles.h"
#include "support/WindowHarness.h"
#include "timelapse/FrameFolderWriter.h"

namespace pelluma::test {
namespace {

// The number of a process that has just ended (and been reaped).
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StaleTemporaries, OnlyOursOfDeadSavesOfTheSameFileAreRemoved) {
  ScratchFolder folder;
  const std::string gone = std::to_string(GonePid());
  const std::string alive = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
    bool asFolder = false;
    bool asLink = false;
  } entries[] = {
      {".pic.qfo.tmp-" + gone + "-0", true},
      {".pic.qfo.tmp-" + gone + "-17", true},
      {".pic.qfo.tmp-" + alive + "-0", false},   // its process still runs
      {".pic.qfo.tmp-" + self + "-99", false},   // ours, of this very process
      {".other.qfo.tmp-" + gone + "-0", false},  // another file's
      {".pic.qfo.tmp-" + gone, false},           // not our pattern
      {".pic.qfo.tmp-" + gone + "-0x", false},
      {".pic.qfo.tmp-" + gone + "-", false},
      {"pic.qfo.tmp-" + gone + "-0", false},
      {".pic.qfo.tmp-" + gone + "-1", false, true},         // a folder
      {".pic.qfo.tmp-" + gone + "-2", false, false, true},  // a link
  };
  PutFile("elsewhere", {1});
  for (const auto& e : entries) {
    if (e.asFolder)
      fs::create_directory(e.name);
    else if (e.asLink)
      fs::create_symlink("elsewhere", e.name);
    else
      PutFile(e.name, {1, 2, 3});
  }
  ASSERT_TRUE(WritePicture(NumberedPicture(1), "pic.qfo").Ok());
  for (const auto& e : entries) EXPECT_EQ(fs::exists(fs::symlink_status(e.name)), !e.removed) << e.name;
  EXPECT_EQ(FileContents("elsewhere"), Bytes{1});
}

TEST(StaleTemporaries, TheCutNameOfALongFileIsClearedToo) {
  ScratchFolder folder;
  const std::string name = std::string(250, 'n') + ".qfo";
  const std::string stale = TemporaryName(name, LongestNameIn("."), GonePid(), 3);
  ASSERT_LE(stale.size(), 255u);
  PutFile(stale, {1});
  ASSERT_TRUE(WritePicture(NumberedPicture(1), name).Ok());
  EXPECT_EQ(SortedNames(), std::vector<std::string>{name});
}

TEST(StaleTemporaries, ThePaletteAndTheWindowsSaveClearThemAsWell) {
  ScratchFolder folder;
  const std::string gone = std::to_string(GonePid());
  PutFile(".palette.pen.tmp-" + gone + "-0", {1});
  PutFile(".w.qfo.tmp-" + gone + "-4", {1});
  test::PutPaletteFile({DefaultPalette, DefaultCurrentSlot, DefaultTubeCount});  // the palette is this folder's
  {
    test::WindowHarness h;
    h.LeftClick(100, 100);
    h.Menu(CM_FILESAVEAS, "w.qfo");
    h.Menu(CM_EXIT);
  }
  EXPECT_EQ(SortedNames(), (std::vector<std::string>{"palette.pen", "w.qfo"}));
}

// A film into a folder that was killed leaves its hidden folder of frames: the next film of
// that folder clears it away, as a save clears its file's; only our own, of a process that is
// gone, and only while it holds nothing but frames.
TEST(StaleTemporaries, AKilledFilmsFolderOfFramesIsRemovedByTheNextFilm) {
  ScratchFolder folder;
  const std::string gone = std::to_string(GonePid());
  const std::string alive = std::to_string(::getppid());
  const struct {
    std::string name;
    std::vector<std::string> files;
    bool removed;
  } folders[] = {
      {".film.tmp-" + gone + "-0", {"frame-00001.png", "frame-00002.png"}, true},
      {".film.tmp-" + gone + "-3", {}, true},
      {".film.tmp-" + alive + "-0", {"frame-00001.png"}, false},          // its film is still being made
      {".film.tmp-" + gone + "-1", {"frame-00001.png", "notes"}, false},  // not only frames
      {".other.tmp-" + gone + "-0", {"frame-00001.png"}, false},          // another film's
  };
  for (const auto& f : folders) {
    fs::create_directory(f.name);
    for (const std::string& file : f.files) PutFile(fs::path(f.name) / file, {1});
  }
  fs::create_symlink(".film.tmp-" + alive + "-0", ".film.tmp-" + gone + "-2");  // a link is never followed
  FrameFolderWriter film(
      "film", ".png", [](const fs::path&, const PixelArray&, int) { return Status::Success(); }, 1, 0, 1);
  ASSERT_TRUE(film.Start().Ok());
  for (const auto& f : folders) EXPECT_EQ(fs::exists(f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_symlink(".film.tmp-" + gone + "-2"));
  EXPECT_TRUE(fs::exists(fs::path(".film.tmp-" + alive + "-0") / "frame-00001.png"));
  EXPECT_TRUE(fs::exists(fs::path(".film.tmp-" + gone + "-1") / "notes"));
}

}  // namespace
}  // namespace pelluma::test
