// Files the desktop way on the Qt host: a picture dropped on the window opens as Open would,
// asking first; File ▸ Open Recent offers the pictures opened or saved, greys out a missing
// one and can be cleared; the desktop's list of recently used files hears of them too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "qt/BoxAnswers.h"
#include "qt/MenuOf.h"
#include "qt/QtHost.h"
#include "support/NumberedPictures.h"
#include "support/TestFiles.h"
#include "support/WindowSetUp.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

struct DesktopFiles : ::testing::Test {
  test::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  ScribbleWindow* window = nullptr;
  void SetUp() override {
    ASSERT_TRUE(WritePicture(test::NumberedPicture(3, 1), "dropped.qfo").Ok());
    auto w = std::make_unique<ScribbleWindow>(ProgramNameAndVersion);
    window = w.get();
    host.Create(std::move(w));
    QApplication::processEvents();
  }
  void Drop(const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Straight to the frame: the application delivers a drop only within a drag it runs.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(host.Frame())->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(host.Frame())->event(&drop);
  }
  void WaitForOpen() {
    for (int i = 0; i < 1000 && (host.TaskRunning() || window->Session().Untitled || host.Repainting()); ++i)
      QTest::qWait(10);
  }
  QMenu* Recent() {
    QMenu* file = test::MenuOf(host.Frame(), TextId::MenuFile);
    QMenu* recent = file->actions()[2]->menu();
    emit recent->aboutToShow();
    return recent;
  }
};

TEST_F(DesktopFiles, APictureDroppedOnTheWindowOpensAfterTheQuestion) {
  test::WindowSetUp::Session(*window).Modified = true;  // unsaved work: asked about first
  const test::BoxAnswers answers;
  Drop(QDir::current().absoluteFilePath("dropped.qfo"));
  QTest::qWait(300);
  WaitForOpen();
  EXPECT_EQ(answers.shown, std::vector<std::string>{"Do you want to save?"});
  EXPECT_FALSE(window->Session().Untitled);
  EXPECT_EQ(std::filesystem::path(window->Session().FileName).filename(), "dropped.qfo");
  EXPECT_EQ(window->Session().Picture->Count(), 3);
}

TEST_F(DesktopFiles, OpenRecentOffersWhatWasOpenedGreysAMissingOneAndIsCleared) {
  EXPECT_FALSE(Recent()->actions().front()->isEnabled());  // "No Recent Pictures"
  Drop(QDir::current().absoluteFilePath("dropped.qfo"));
  QTest::qWait(50);
  WaitForOpen();
  ASSERT_FALSE(window->Session().Untitled);
  QList<QAction*> items = Recent()->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items[0]->text().toStdString(), "&1 dropped.qfo");
  EXPECT_TRUE(items[0]->isEnabled());
  // The desktop's list has it too.
  const test::Bytes xbel = test::FileContents(folder.DataHome() / "recently-used.xbel");
  EXPECT_NE(std::string(xbel.begin(), xbel.end()).find("dropped.qfo"), std::string::npos);
  // Opened from the list, once the window is told of another picture.
  test::WindowSetUp::Session(*window).FileName = "other.qfo";
  test::WindowSetUp::Session(*window).Untitled = true;
  items[0]->trigger();
  WaitForOpen();
  EXPECT_FALSE(window->Session().Untitled);
  // Gone from the disk: greyed out.
  std::filesystem::remove("dropped.qfo");
  items = Recent()->actions();
  EXPECT_FALSE(items[0]->isEnabled());
  items.back()->trigger();  // Clear List
  items = Recent()->actions();
  EXPECT_FALSE(items.front()->isEnabled());
  EXPECT_FALSE(items.back()->isEnabled());
  EXPECT_TRUE(window->RecentPicturePaths().empty());
}

}  // namespace
}  // namespace pelluma::test
