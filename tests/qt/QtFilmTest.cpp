// The film in the Qt host: Export Film makes it on a thread of its own while the event loop goes
// on, under a progress bar whose Cancel button stops it with nothing left behind; Play Painting
// runs on the window's timer until a key on the client stops it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "qt/BigWateryPicture.h"
#include "qt/QtHost.h"
#include "qt/ResourceFileDialog.h"
#include "support/SamePixels.h"
#include "support/TestFiles.h"

namespace pelluma {
namespace {

struct QtFilm : ::testing::Test {
  testing::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  ScribbleWindow* window = nullptr;

  void SetUp() override {
    ASSERT_TRUE(WritePicture(testing::BigWateryPicture(300, 120), "picture.qfo").Ok());
    auto w = std::make_unique<ScribbleWindow>("pelluma 5.9");
    window = w.get();
    host.Create(std::move(w));
    window->OpenAtStart("picture.qfo");
    while (host.TaskRunning() || window->Picture->Count() == 0) QTest::qWait(5);
    // The repaint that shows the opened picture is started from the event loop, a moment later.
    do QTest::qWait(50);
    while (host.Repainting());
  }

  // Export Film, its save dialog answered with `name` in the scratch folder.
  void StartExport(const std::string& name) {
    const QString path = QString::fromStdString((std::filesystem::current_path() / name).string());
    QTimer::singleShot(0, [path] {
      auto* dialog = dynamic_cast<ResourceFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->FileNameEdit()->setText(path);
      dialog->accept();
    });
    ASSERT_TRUE(host.Deliver(CommandMessage(CM_FILEEXPORTFILM)));
    ASSERT_TRUE(host.TaskRunning());
  }
};

TEST_F(QtFilm, RunsUnderABarAndCancelLeavesNothing) {
  const auto before = testing::SortedNames(".");
  StartExport("film.webp");
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(1);
  while (host.TaskRunning() && !(host.View()->CancelButton() && host.View()->Progress()->value() > 0)) QTest::qWait(2);
  ASSERT_TRUE(host.TaskRunning()) << "the film was made before its bar showed";
  EXPECT_GT(ticks, 0);  // the event loop goes on meanwhile
  host.View()->CancelButton()->click();
  EXPECT_FALSE(host.TaskRunning());
  while (host.TasksAlive()) QTest::qWait(5);
  EXPECT_EQ(host.View()->Progress(), nullptr);
  EXPECT_EQ(testing::SortedNames("."), before);  // no film, no temporary file

  StartExport("film.webp");
  while (host.TaskRunning()) QTest::qWait(5);
  EXPECT_EQ(host.View()->Progress(), nullptr);
  EXPECT_TRUE(std::filesystem::exists("film.webp"));
  StartExport("frames/");  // a name ending in "/": a folder of frames
  while (host.TaskRunning()) QTest::qWait(5);
  EXPECT_EQ(testing::SortedNames("frames").size(), 250u + 50u);
}

TEST_F(QtFilm, PlayRunsOnTheTimerUntilAKeyStopsIt) {
  const PixelArray before = host.ClientPixels();
  ASSERT_TRUE(host.Deliver(CommandMessage(CM_VIEWPLAY)));  // F5's command (HostFixture checks the key)
  ASSERT_TRUE(window->Playing);
  const PixelArray cleared = host.ClientPixels();  // the canvas white
  // The ticks of the 50 ms timer paint the picture again, a share of it each.
  for (int waited = 0; waited < 5000 && SamePixels(cleared, host.ClientPixels(), window->Layout.StripTop); waited += 10)
    QTest::qWait(10);
  ASSERT_TRUE(window->Playing);
  EXPECT_FALSE(SamePixels(cleared, host.ClientPixels(), window->Layout.StripTop));
  EXPECT_FALSE(SamePixels(before, host.ClientPixels(), window->Layout.StripTop));
  QTest::keyClick(host.View(), Qt::Key_Escape);
  EXPECT_FALSE(window->Playing);
  EXPECT_TRUE(SamePixels(before, host.ClientPixels(), window->Layout.StripTop));  // the whole picture at once
}

}  // namespace
}  // namespace pelluma
