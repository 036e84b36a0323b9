// Open's reading of its file in the Qt host: the call returns before the file is read, the
// window keeps its picture, name and flags until the read ends and then holds exactly what a
// plain read gives; a refused file shows its box then; a later Open or New, or a close, during
// the read wins over it, and the discarded read never shows up later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <string>
#include <utility>
#include <vector>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "files/AtomicWrite.h"
#include "qt/BoxAnswers.h"
#include "qt/QtHost.h"
#include "support/NumberedPictures.h"
#include "support/TestFiles.h"
#include "support/WindowSetUp.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

struct OpenRead : ::testing::Test {
  test::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  ScribbleWindow* window = nullptr;

  void SetUp() override {
    // A file of 32 MB, which takes its moment to read, and a small one told apart from it.
    ASSERT_TRUE(WritePicture(test::NumberedPicture(4000, 1), "big.qfo").Ok());
    ASSERT_TRUE(WritePicture(test::NumberedPicture(3, 2), "small.qfo").Ok());
    auto w = std::make_unique<ScribbleWindow>(ProgramNameAndVersion);
    window = w.get();
    host.Create(std::move(w));
    host.SetZoom(ActualSizeStep);  // the offscreen screen is small: the positions below are at 100 %
    QApplication::processEvents();
  }
  // Until every read, a discarded one included, has ended and nothing more is on its way: the
  // repaint a finished read asks for included, which starts only from the event loop (on a slow
  // machine it may still run when the next command comes, and refuse it).
  void SpinUntilSettled() {
    while (host.TasksAlive() || host.Repainting() || host.RepaintAsked()) QTest::qWait(5);
    QTest::qWait(30);
  }
  std::string Title() { return host.Frame()->windowTitle().toStdString(); }
};

std::vector<std::uint8_t> FileBytes(const char* name) { return SerializePicture(**ReadPicture(name)); }

TEST_F(OpenRead, TheWindowKeepsItsStateUntilTheReadEndsThenHoldsWhatAPlainReadGives) {
  const std::string untitledTitle = Title();
  window->OpenAtStart("big.qfo");
  ASSERT_TRUE(host.TaskRunning()) << "the call returned before the file was read";
  EXPECT_EQ(window->Session().Picture->Count(), 0);
  EXPECT_TRUE(window->Session().Untitled);
  EXPECT_EQ(Title(), untitledTitle);
  // A press meanwhile is held back: the picture being replaced gains no stroke.
  QTest::mousePress(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
  QTest::mouseRelease(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
  EXPECT_EQ(window->Session().Recorder.PointCount(), 0);
  EXPECT_FALSE(window->Session().Modified);

  SpinUntilSettled();
  EXPECT_EQ(SerializePicture(*window->Session().Picture), FileBytes("big.qfo"));
  EXPECT_EQ(window->Session().FileName, test::Absolute("big.qfo"));
  EXPECT_FALSE(window->Session().Untitled);
  EXPECT_FALSE(window->Session().Modified);
  EXPECT_NE(Title(), untitledTitle);
  EXPECT_NE(Title().find("big.qfo"), std::string::npos);
}

TEST_F(OpenRead, AFileThatIsRefusedShowsItsBoxOnceReadAndChangesNothing) {
  std::vector<std::uint8_t> bad = FileBytes("small.qfo");
  bad[8] = 7;  // the first item's type number
  ASSERT_TRUE(WriteFileAtomically("bad.qfo", bad).Ok());
  const std::string notAPicture = ReadPicture("bad.qfo").Error();
  const std::string missing = ReadPicture("missing.qfo").Error();
  ASSERT_FALSE(notAPicture.empty());
  ASSERT_FALSE(missing.empty());
  window->OpenAtStart("small.qfo");
  SpinUntilSettled();
  test::WindowSetUp::Session(*window).Modified = true;  // an unsaved change that a refused file must leave alone

  for (const auto& [name, text] : {std::pair{"bad.qfo", notAPicture}, std::pair{"missing.qfo", missing}}) {
    SCOPED_TRACE(name);
    BoxAnswers answers;  // No to the question before the Open, then the refusal
    window->OpenAtStart(name);
    SpinUntilSettled();
    std::string told = "\"";
    told += name;
    told += "\": ";
    told += text;
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"Do you want to save?", told}));
    EXPECT_EQ(window->Session().FileName, test::Absolute("small.qfo"));
    EXPECT_TRUE(window->Session().Modified);
    EXPECT_EQ(SerializePicture(*window->Session().Picture), FileBytes("small.qfo"));
  }
}

TEST_F(OpenRead, ALaterOpenOrNewDuringTheReadWinsAndTheDiscardedReadNeverShows) {
  window->OpenAtStart("big.qfo");
  window->OpenAtStart("small.qfo");
  SpinUntilSettled();
  EXPECT_EQ(window->Session().FileName, test::Absolute("small.qfo"));
  EXPECT_EQ(SerializePicture(*window->Session().Picture), FileBytes("small.qfo"));

  window->OpenAtStart("big.qfo");
  ASSERT_TRUE(host.TaskRunning());
  EXPECT_TRUE(host.Deliver(CommandMessage(CM_FILENEW)));
  EXPECT_FALSE(host.TaskRunning());
  SpinUntilSettled();
  EXPECT_EQ(window->Session().Picture->Count(), 0);
  EXPECT_TRUE(window->Session().Untitled);
  EXPECT_FALSE(window->Session().Modified);
}

TEST_F(OpenRead, AClosingDuringTheReadAsksAsUsualAndDoesNotWaitForIt) {
  test::WindowSetUp::Session(*window).Modified = true;
  BoxAnswers answers;
  window->OpenAtStart("big.qfo");  // No to its question: the change stays until the read ends
  ASSERT_TRUE(host.TaskRunning());
  host.Frame()->close();
  EXPECT_EQ(answers.shown, (std::vector<std::string>{"Do you want to save?", "Do you want to save?"}));
  EXPECT_FALSE(host.Alive());
  SpinUntilSettled();  // the discarded read ends with no window to finish in
}

// A picture dropped from a file manager opens as Open would: the question first, where Esc
// leaves everything as it was and No lets the picture in.
TEST_F(OpenRead, ADroppedPictureAsksFirstAndEscKeepsThePicture) {
  window->OpenAtStart("small.qfo");
  SpinUntilSettled();
  test::WindowSetUp::Session(*window).Modified = true;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath("big.qfo"))});
  for (const int key : {Qt::Key_Escape, Qt::Key_N}) {
    std::string asked;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked = box->text().toStdString();
      if (key == Qt::Key_Escape)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(QMessageBox::No)->click();
    });
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.View(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host.View(), &drop);
    SpinUntilSettled();
    EXPECT_EQ(asked, "Do you want to save?");
    if (key == Qt::Key_Escape) {
      EXPECT_EQ(window->Session().FileName, test::Absolute("small.qfo"));
      EXPECT_TRUE(window->Session().Modified);
      EXPECT_EQ(SerializePicture(*window->Session().Picture), FileBytes("small.qfo"));
    }
  }
  EXPECT_EQ(window->Session().Picture->Count(), 4000);
  EXPECT_FALSE(window->Session().Modified);
}

}  // namespace
}  // namespace pelluma::test
