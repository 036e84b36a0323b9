// The View menu's zoom on the Qt host: only the display scales. A stroke painted at any step
// gives the picture file and the client pixels of 100 %; the screen shows sharp blocks at whole
// multiples; the step at start-up fits the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <vector>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "qt/MenuOf.h"
#include "qt/QtHost.h"
#include "support/TestFiles.h"
#include "support/WindowSetUp.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

struct Painted {
  test::Bytes file;
  std::vector<PixelArray::Word> canvas;
};

// Client positions, all multiples of 4 so that every step puts them on whole screen pixels.
constexpr int JoinX = 40, JoinY = 520;  // the water panel: joined strokes on
const std::vector<QPoint> Stroke = {{100, 100}, {140, 120}, {200, 180}, {260, 160}, {320, 240}};

Painted PaintAt(int step) {
  test::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  host.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
  host.SetZoom(step);
  const ZoomStep zoom = ZoomSteps[std::size_t(step)];
  auto shown = [zoom](QPoint p) { return p * zoom.shown / zoom.client; };
  QTest::qWait(150);  // the strip is drawn at a timer tick
  QWidget* view = host.View();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, shown({JoinX, JoinY}));
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, shown(Stroke.front()));
  for (const QPoint& p : Stroke) QTest::mouseMove(view, shown(p));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, shown(Stroke.back()));
  QApplication::processEvents();
  auto* window = static_cast<ScribbleWindow*>(host.Window());
  EXPECT_TRUE(window->Strip().JoinMode);
  test::WindowSetUp::Session(*window).StoreBuffer();
  EXPECT_TRUE(WritePicture(*window->Session().Picture, "zoomed.qfo").Ok());
  Painted painted{test::FileContents("zoomed.qfo"), {}};
  const PixelArray& pixels = host.ClientPixels();
  for (int y = 0; y < window->Strip().Layout.StripTop; ++y)
    painted.canvas.insert(painted.canvas.end(), pixels.Row(y), pixels.Row(y) + pixels.Width());
  test::WindowSetUp::Session(*window).Modified = false;  // saved above: the close asks nothing
  host.Frame()->close();
  QApplication::processEvents();
  return painted;
}

int StepOf(int percent) {
  for (std::size_t i = 0; i < ZoomSteps.size(); ++i)
    if (ZoomSteps[i].Percent() == percent) return int(i);
  return -1;
}

TEST(Zoom, AStrokePaintedAtAnyStepGivesThePictureAndCanvasOfActualSize) {
  const Painted actual = PaintAt(ActualSizeStep);
  ASSERT_GT(actual.file.size(), 0u);
  for (int percent : {75, 200}) {
    const Painted zoomed = PaintAt(StepOf(percent));
    EXPECT_EQ(zoomed.file, actual.file) << percent << " %";
    EXPECT_TRUE(zoomed.canvas == actual.canvas) << percent << " %";
  }
}

struct ZoomedHost : ::testing::Test {
  test::ScratchFolder folder;
  QtHost host{ClientWidth, ClientHeight};
  void SetUp() override {
    host.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
    QApplication::processEvents();
  }
  QAction* ViewItem(std::uint16_t command) {
    for (QAction* action : test::MenuOf(host.Frame(), TextId::MenuView)->actions())
      if (action->data().toUInt() == command) return action;
    return nullptr;
  }
};

TEST_F(ZoomedHost, StartsAtTheLargestStepThatFitsTheScreen) {
  // The offscreen screen is smaller than the window at 100 %.
  const QRect available = host.Frame()->screen()->availableGeometry();
  ASSERT_LT(available.width(), ClientWidth);
  const ZoomStep zoom = host.View()->Zoom();
  EXPECT_LT(zoom.Percent(), 100);
  EXPECT_LE(host.Frame()->height(), available.height());
  EXPECT_LE(host.Frame()->width(), available.width());
  // The next step would not fit.
  const auto next = std::find(ZoomSteps.begin(), ZoomSteps.end(), zoom) + 1;
  const int menu = host.Frame()->menuBar()->sizeHint().height();
  EXPECT_TRUE(ZoomedLength(ClientHeight, *next) + menu > available.height() ||
              ZoomedLength(ClientWidth, *next) > available.width());
}

TEST_F(ZoomedHost, TheViewMenuStepsTheZoomAndTheFrameFollows) {
  ViewItem(CM_ZOOMACTUAL)->trigger();  // Actual Size
  EXPECT_EQ(host.View()->size(), QSize(ClientWidth, ClientHeight));
  ViewItem(CM_ZOOMIN)->trigger();  // Zoom In: 150 %
  EXPECT_EQ(host.View()->Zoom().Percent(), 150);
  EXPECT_EQ(host.View()->size(), QSize(1536, 1092));
  for (int i = 0; i < 5; ++i) ViewItem(CM_ZOOMIN)->trigger();
  EXPECT_EQ(host.View()->Zoom().Percent(), 300);  // the largest step stays
  for (int i = 0; i < 9; ++i) ViewItem(CM_ZOOMOUT)->trigger();
  EXPECT_EQ(host.View()->Zoom().Percent(), 50);  // and the smallest
  EXPECT_EQ(host.View()->size(), QSize(512, 364));
  EXPECT_EQ(host.View()->minimumSize(), host.View()->maximumSize());
  QApplication::processEvents();
  EXPECT_GE(host.Frame()->height(), 364);
  EXPECT_LT(host.Frame()->height(), 500);  // the frame shrank with the view
  const std::vector<std::string> keys = {ViewItem(CM_ZOOMACTUAL)->shortcut().toString().toStdString(),
                                         ViewItem(CM_ZOOMIN)->shortcut().toString().toStdString(),
                                         ViewItem(CM_ZOOMOUT)->shortcut().toString().toStdString()};
  EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+0", "Ctrl++", "Ctrl+-"}));
  ViewItem(CM_ZOOMFIT)->trigger();  // Fit to Screen
  EXPECT_EQ(host.View()->Zoom(),
            ZoomSteps[std::size_t(
                StepThatFits(ClientWidth, ClientHeight, 8, host.Frame()->menuBar()->sizeHint().height() + 36,
                             host.Frame()->screen()->availableGeometry().width(),
                             host.Frame()->screen()->availableGeometry().height(), int(ZoomSteps.size()) - 1))]);
}

TEST_F(ZoomedHost, WholeMultiplesShowSharpBlocksOfTheClientPixels) {
  host.SetZoom(StepOf(200));
  PixelArray& pixels = host.ClientPixels();
  pixels.Set(10, 20, Rgb(1, 2, 3));
  host.View()->FlushDirty();
  const QImage shot = host.View()->grab().toImage();
  for (QPoint p : {QPoint(20, 40), QPoint(21, 40), QPoint(20, 41), QPoint(21, 41)})
    EXPECT_EQ(shot.pixelColor(p), QColor(1, 2, 3));
  EXPECT_NE(shot.pixelColor(22, 40), QColor(1, 2, 3));
  EXPECT_NE(shot.pixelColor(19, 41), QColor(1, 2, 3));
}

}  // namespace
}  // namespace pelluma::test
