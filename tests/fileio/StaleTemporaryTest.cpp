// Temporary files that a killed save left behind are cleared at the next save of the same file;
// only names of exactly our pattern, only regular files, only when their process is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileTestSupport.h"
#include "files/TemporaryFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::fileio {
namespace {

using testing::ScratchFolder;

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
  Put("elsewhere", {1});
  for (const auto& e : entries) {
    if (e.asFolder)
      fs::create_directory(e.name);
    else if (e.asLink)
      fs::create_symlink("elsewhere", e.name);
    else
      Put(e.name, {1, 2, 3});
  }
  ASSERT_TRUE(WritePicture(NumberedPicture(1), "pic.qfo").Ok());
  for (const auto& e : entries) EXPECT_EQ(fs::exists(fs::symlink_status(e.name)), !e.removed) << e.name;
  EXPECT_EQ(Contents("elsewhere"), Bytes{1});
}

TEST(StaleTemporaries, TheCutNameOfALongFileIsClearedToo) {
  ScratchFolder folder;
  const std::string name = std::string(250, 'n') + ".qfo";
  const std::string stale = TemporaryName(name, LongestNameIn("."), GonePid(), 3);
  ASSERT_LE(stale.size(), 255u);
  Put(stale, {1});
  ASSERT_TRUE(WritePicture(NumberedPicture(1), name).Ok());
  EXPECT_EQ(NamesIn(), std::vector<std::string>{name});
}

TEST(StaleTemporaries, ThePaletteAndTheWindowsSaveClearThemAsWell) {
  ScratchFolder folder;
  const std::string gone = std::to_string(GonePid());
  Put(".palette.pen.tmp-" + gone + "-0", {1});
  Put(".w.qfo.tmp-" + gone + "-4", {1});
  testing::PutPaletteFile({DefaultPalette, DefaultCurrentSlot, DefaultTubeCount});  // the palette is this folder's
  {
    testing::WindowHarness h;
    h.LeftClick(100, 100);
    h.Host().QueueChoice(std::string("w.qfo"));
    h.Menu(CM_FILESAVEAS);
    h.Menu(CM_EXIT);
  }
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"palette.pen", "w.qfo"}));
}

}  // namespace
}  // namespace pelluma::fileio
