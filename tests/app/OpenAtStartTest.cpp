// A picture named on the command line: opened once the window is shown, exactly as Open opens
// a chosen file; a missing or damaged one gets Open's box and leaves an empty untitled picture.
#include <gtest/gtest.h>

#include "app/PaintApplication.h"
#include "document/PictureFile.h"
#include "palette/StripLayout.h"
#include "support/WindowHarness.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

// The application run on the headless host, as the desktop program runs it on Qt.
class StartPlatform : public WindowPlatform {
 public:
  explicit StartPlatform(bool refuseTimer = false) : host(ClientWidth, ClientHeight, log) {
    host.RefuseTimer(refuseTimer);
  }
  int RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) override {
    host.Create(std::move(window));
    if (!host.Alive()) return 1;
    shown();
    host.Flush();
    return 0;
  }
  ScribbleWindow& Window() { return *static_cast<ScribbleWindow*>(host.Window()); }
  std::ostringstream log;
  HeadlessHost host;
};

// A saved picture of two strokes, and the canvas a window showed after opening it by its menu.
struct SavedPicture {
  std::vector<PixelArray::Word> openedByMenu;
  SavedPicture() {
    WindowHarness h;
    RecordStroke(h, 6, 10);
    RecordStroke(h, 12, 200);
    h.Menu(CM_FILESAVEAS, "start.qfo");
    WindowHarness other;
    other.Menu(CM_FILEOPEN, "start.qfo");
    openedByMenu.assign(other.Pixels().Row(0), other.Pixels().Row(WindowStripTop));
  }
};

TEST(OpenAtStart, OpensThePictureAsOpenWould) {
  ScratchFolder folder;
  const SavedPicture saved;
  StartPlatform platform;
  PaintApplication application(std::string("start.qfo"));
  ASSERT_EQ(application.Run(platform), 0);
  ScribbleWindow& w = platform.Window();
  EXPECT_EQ(platform.log.str(), "");
  EXPECT_EQ(w.Session().Picture->Count(), 2);
  EXPECT_EQ(w.Session().FileName, test::Absolute("start.qfo"));
  EXPECT_FALSE(w.Session().Untitled);
  EXPECT_FALSE(w.Session().Modified);
  EXPECT_TRUE(w.Strip().StripDirty);
  EXPECT_EQ(platform.host.Title(), std::string("start.qfo — ") + ProgramNameAndVersion);
  const PixelArray& p = platform.host.ClientPixels();
  EXPECT_TRUE(std::vector<PixelArray::Word>(p.Row(0), p.Row(WindowStripTop)) == saved.openedByMenu);
}

TEST(OpenAtStart, AMissingOrDamagedPictureGetsOpensBoxAndAnEmptyUntitledPicture) {
  ScratchFolder folder;
  PutFile("short.qfo", Bytes{1, 2, 3});
  for (const char* name : {"missing.qfo", "short.qfo"}) {
    SCOPED_TRACE(name);
    StartPlatform platform;
    PaintApplication application{std::string(name)};
    ASSERT_EQ(application.Run(platform), 0);
    ScribbleWindow& w = platform.Window();
    EXPECT_EQ(platform.log.str().rfind("message: File not opened: ", 0), 0u) << platform.log.str();
    EXPECT_EQ(w.Session().Picture->Count(), 0);
    EXPECT_TRUE(w.Session().Untitled);
    EXPECT_FALSE(w.Session().Modified);
    EXPECT_EQ(platform.host.Title(), std::string("Untitled — ") + ProgramNameAndVersion);
  }
}

TEST(OpenAtStart, NothingIsOpenedWhenTheWindowEndedInItsSetUp) {
  ScratchFolder folder;
  StartPlatform platform(/*refuseTimer=*/true);
  PaintApplication application{std::string("missing.qfo")};
  EXPECT_EQ(application.Run(platform), 1);
  EXPECT_EQ(platform.log.str().find("File not opened"), std::string::npos);
}

}  // namespace
}  // namespace pelluma::test
