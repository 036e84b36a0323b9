// The Help menu on the Qt host: the guide in the session's language with its pictures, and the
// About box with the version, the licence and the manual pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>

#include "app/ScribbleWindow.h"
#include "qt/MenuOf.h"
#include "qt/QtHost.h"
#include "resources/Language.h"
#include "support/TestFiles.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

// Opens the first two items of the Help menu on a real paint window and reads back what they show.
// The menu is found by its text in the current language, so set-up switches the session to English
// before the window is created. The language is shared by the whole process, and tear-down sets
// Japanese, which the host tests expect without asking for it.
struct HelpFixture : ::testing::Test {
  test::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  void SetUp() override {
    SetLanguage(Language::English);
    host.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
    QApplication::processEvents();
  }
  void TearDown() override { SetLanguage(Language::Japanese); }
  QAction* HelpItem(int i) { return test::MenuOf(host.Frame(), TextId::MenuHelp)->actions()[i]; }
};

TEST_F(HelpFixture, HowToPaintShowsTheGuideWithItsPictures) {
  EXPECT_EQ(HelpItem(0)->text().toStdString(), "&How to Paint\tF1");
  EXPECT_EQ(HelpItem(0)->shortcut().toString().toStdString(), "F1");
  HelpItem(0)->trigger();
  QWidget* guide = host.Guide();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isVisible());
  EXPECT_EQ(guide->windowTitle().toStdString(), "How to Paint");
  auto* browser = guide->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  const std::string text = browser->toPlainText().toStdString();
  for (const char* title : {"Mixing", "Watery paint", "Brush sizes", "Joined strokes", "The right button",
                            "Undo and take-back", "Files", "Recovery"})
    EXPECT_NE(text.find(title), std::string::npos) << title;
  for (const char* picture : {"guide-mixing.png", "guide-strokes.png", "en-file-menu.png", "en-recovery.png"}) {
    // The plain text says nothing about pictures, so each image is asked of the document itself;
    // one that cannot be loaded comes back as a null variant.
    const QVariant image =
        browser->document()->resource(QTextDocument::ImageResource, QUrl(QString(":/guide/") + picture));
    EXPECT_FALSE(image.isNull()) << picture;
  }
  HelpItem(0)->trigger();  // shown again, not a second one
  // The search goes through all descendants of the frame, so a second guide would raise the count
  // to 2.
  EXPECT_EQ(host.Frame()->findChildren<QTextBrowser*>().size(), 1);
}

TEST_F(HelpFixture, AboutShowsTheVersionTheLicenceAndTheManualPages) {
  std::string caption, text;
  // The reader is queued before the box opens, because trigger() returns only once the box is
  // closed. The timer then fires inside the box's own event loop, copies the texts out and accepts
  // it.
  QTimer::singleShot(100, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle().toStdString();
    text = box->text().toStdString();
    box->accept();
  });
  HelpItem(1)->trigger();
  EXPECT_EQ(caption, "About pelluma");
  for (const char* part : {ProgramNameAndVersion, "MIT", "man pelluma", "man pelluma-cli"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

}  // namespace
}  // namespace pelluma::test
