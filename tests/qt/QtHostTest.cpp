// The Qt host: the frame built from the window's attributes and resources, messages delivered
// one at a time, the timer, mouse positions, modal boxes and destruction.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/ScribbleWindow.h"
#include "framework/Messages.h"
#include "palette/StripLayout.h"
#include "qt/QtHost.h"
#include "qt/ResourceFileDialog.h"
#include "qt/SessionTranslations.h"
#include "qt/SignalSessionEnd.h"
#include "resources/Language.h"
#include "resources/Resources.h"
#include "support/TestFiles.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

// A window that notes every message it gets and ends on command 112.
class ProbeWindow : public FrameWindow {
 public:
  // The log and the flag belong to the caller and are held by reference and pointer, so they must
  // outlive the window. The host owns the window, and a test still reads both after it is gone.
  explicit ProbeWindow(std::vector<Message>& log, bool* destroyed)
      : FrameWindow(ProgramNameAndVersion), log_(log), destroyed_(destroyed) {
    Attr.menu = FileMenu;
    Attr.accelerators = AcceleratorTable;
    Attr.width = 1024;
    // This height is not the client's: the frame test expects a view 728 high, the figure given to
    // the QtHost constructor.
    Attr.height = 768;
  }
  ~ProbeWindow() override { *destroyed_ = true; }
  // Timer 1 ticks every 50 ms from set-up on, so WM_TIMER messages can land between any others in
  // the log. Tests that compare the order of messages leave them out.
  void SetupWindow() override { Host().SetTimer(1, 50); }
  // Blocks until the box is closed. Only Yes gives true, so a question left with Esc looks the
  // same as No here; a test that must tell them apart calls the host's MessageBox directly.
  bool Ask(const char* text) {
    return Host().MessageBox(text, "File has changed", {MessageBoxIcon::Question, MessageBoxButtons::YesNo}) ==
           MessageBoxResult::Yes;
  }

 protected:
  bool DispatchMapped(const Message& m) override {
    // Returning false leaves painting and closing to the framework, whose default for a close
    // destroys the window. Neither message appears in the log.
    if (m.id == WM_PAINT || m.id == WM_CLOSE) return false;
    log_.push_back(m);
    // The message is logged before this call, so the command that ends the window is still on
    // record afterwards.
    if (m.id == WM_COMMAND && m.wParam == CM_EXIT) Host().DestroyWindow();
    return true;
  }

 private:
  std::vector<Message>& log_;
  bool* destroyed_;
};

// The order of the members matters: the host is declared after the log and the flag, so it is
// destroyed first, and a window still alive then can write its flag in its destructor.
struct HostFixture : ::testing::Test {
  std::vector<Message> log;
  bool destroyed = false;
  QtHost host{1024, 728};
  ProbeWindow* window = nullptr;
  void SetUp() override {
    auto w = std::make_unique<ProbeWindow>(log, &destroyed);
    // The plain pointer is taken before ownership moves to the host. It is valid only until the
    // window is destroyed, after which a test should look at the flag instead.
    window = w.get();
    host.Create(std::move(w));
    host.SetZoom(ActualSizeStep);  // the offscreen screen is small: the positions below are at 100 %
    QApplication::processEvents();
  }
  // Gives the wParam of each logged message whose id is `only`, in order of arrival: the command
  // number for WM_COMMAND, the timer's number for WM_TIMER.
  std::vector<std::uint16_t> Ids(std::uint16_t only) const {
    std::vector<std::uint16_t> ids;
    for (const auto& m : log)
      if (m.id == only) ids.push_back(m.wParam);
    return ids;
  }
};

TEST_F(HostFixture, TheFrameHasTheCaptionTheMenusAndAFixedClientArea) {
  HostFrame* frame = host.Frame();
  EXPECT_EQ(frame->windowTitle().toStdString(), ProgramNameAndVersion);
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(host.View()->size(), QSize(1024, 728));
  // Equal minimum and maximum sizes are what keep the user from resizing; the frame is held the
  // same way as the view.
  EXPECT_EQ(host.View()->minimumSize(), host.View()->maximumSize());
  EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
  const auto menus = frame->menuBar()->actions();
  // The counts are asserted, not just expected, because the lines after them index into the list.
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text().toStdString(), "&File");
  // The Edit menu after it, Redo on both of its keys.
  EXPECT_EQ(menus[1]->text().toStdString(), "編集(&E)");
  const auto edit = menus[1]->menu()->actions();
  ASSERT_EQ(edit.size(), 2);
  EXPECT_EQ(edit[0]->text().toStdString(), "元に戻す(&U)\tCtrl+Z");
  EXPECT_EQ(edit[0]->shortcut().toString().toStdString(), "Ctrl+Z");
  EXPECT_EQ(edit[1]->text().toStdString(), "やり直し(&R)\tCtrl+Shift+Z");
  ASSERT_EQ(edit[1]->shortcuts().size(), 2);
  EXPECT_EQ(edit[1]->shortcuts()[0].toString().toStdString(), "Ctrl+Shift+Z");
  EXPECT_EQ(edit[1]->shortcuts()[1].toString().toStdString(), "Ctrl+Y");
  EXPECT_EQ(menus[2]->text().toStdString(), "表示(&V)");
  EXPECT_EQ(menus[3]->text().toStdString(), "ヘルプ(&H)");
  // The File menu of a Japanese session as it always was, with the recent pictures added.
  const auto items = menus[0]->menu()->actions();
  const char* texts[] = {"&New\tCtrl+N",    "&Open\tCtrl+O",  "最近のピクチャ(&R)",      "&Save\tCtrl+S",
                         "Save&As\tCtrl+A", "&Export Image…", "フィルムの書き出し(&F)…", "&Quit\tCtrl+Q"};
  // Runs parallel to the texts above: entry i is the key of item i. An empty string marks an item
  // with no shortcut, such as the submenu of recent pictures at index 2.
  const char* shortcuts[] = {"Ctrl+N", "Ctrl+O", "", "Ctrl+S", "Ctrl+A", "", "", "Ctrl+Q"};
  ASSERT_EQ(items.size(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(items[i]->text().toStdString(), texts[i]);
    EXPECT_EQ(items[i]->shortcut().toString().toStdString(), shortcuts[i]) << texts[i];
  }
  EXPECT_NE(items[2]->menu(), nullptr);
  // Save As has Ctrl+A as its first key and this as its second. value(1) yields an empty sequence
  // if there is no second key, so the check fails without reading past the list.
  EXPECT_EQ(items[4]->shortcuts().value(1).toString().toStdString(), "Ctrl+Shift+S");
  items[4]->trigger();
  items[5]->trigger();
  items[6]->trigger();
  // Then the View menu: the play of the painting and its pace, then the zoom (the host's own).
  const auto view = menus[2]->menu()->actions();
  // Play, a separator, three checkable items, a second separator and then four more items, the
  // first of them the actual size.
  ASSERT_EQ(view.size(), 10);
  EXPECT_EQ(view[0]->text().toStdString(), "再生(&P)\tF5");
  EXPECT_EQ(view[0]->shortcut().toString().toStdString(), "F5");
  EXPECT_TRUE(view[1]->isSeparator());
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(view[i]->isCheckable()) << i;
  EXPECT_TRUE(view[5]->isSeparator());
  EXPECT_EQ(view[6]->text().toStdString(), "実際のサイズ(&A)\tCtrl+0");
  view[0]->trigger();
  view[3]->trigger();
  // The five triggers above in their order: items 4, 5 and 6 of the File menu give 104, 105 and
  // 106, Play gives 310, and the middle one of the three checkable items gives 312.
  EXPECT_EQ(Ids(WM_COMMAND), (std::vector<std::uint16_t>{104, 105, 106, 310, 312}));
}

TEST_F(HostFixture, TheShortcutHintsSendTheirItemsCommands) {
  host.Frame()->activateWindow();
  // Qt matches shortcuts only in the active window; without this wait the keys could arrive before
  // the frame is active and send no command.
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.Frame()));
  for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_A})
    QTest::keyClick(host.View(), key, Qt::ControlModifier);
  QTest::keyClick(host.View(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // Save As too
  QApplication::processEvents();
  // N, O, S and A give 101 to 104 in turn, and the second 104 comes from Ctrl+Shift+S.
  EXPECT_EQ(Ids(WM_COMMAND), (std::vector<std::uint16_t>{101, 102, 103, 104, 104}));
  EXPECT_FALSE(destroyed);
  QTest::keyClick(host.View(), Qt::Key_Q, Qt::ControlModifier);
  QApplication::processEvents();
  // Ctrl+Q sends CM_EXIT, on which the probe destroys itself.
  EXPECT_TRUE(destroyed);
}

// A session's end reaches the window through the framework's interface alone: by default the
// window is destroyed as by a close.
TEST_F(HostFixture, ASessionEndDestroysAnyWindowAsACloseDoes) {
  // No turn of the event loop follows, so the window must be gone by the time this call returns.
  EndSessionOnSignal(host);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(host.Alive());
}

// A window that ends in its own set-up, as the main window does when it gets no timer.
class EndsInSetUp : public FrameWindow {
 public:
  EndsInSetUp() : FrameWindow(ProgramNameAndVersion) {}
  void SetupWindow() override { Host().DestroyWindow(); }
};

TEST(QtHostRun, AWindowThatEndsInItsSetUpEndsTheProgramWithAFailureStatus) {
  QtHost host{1024, 728};
  bool shown = false;
  // The callback only notes that it ran. It must be skipped here, and the call must come back with
  // status 1 instead of staying in an event loop.
  EXPECT_EQ(host.RunMainWindow(std::make_unique<EndsInSetUp>(), [&] { shown = true; }), 1);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(host.Alive());
}

// A left drag on the canvas of the paint box on `host`.
void PaintAStroke(QtHost& host) {
  // All three positions lie on the canvas; the move between press and release makes the stroke
  // more than a single click.
  QTest::mousePress(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(host.View(), QPoint(140, 120));
  QTest::mouseRelease(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 120));
  QApplication::processEvents();
}

// The paint box itself on the Qt host: its title follows the picture, Ctrl+N does what New does.
TEST(QtHostWithThePaintBox, TheTitleFollowsThePictureAndCtrlNAsksAndEmptiesIt) {
  test::ScratchFolder folder;
  QtHost host{1024, 728};
  host.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
  host.SetZoom(ActualSizeStep);
  QApplication::processEvents();
  HostFrame* frame = host.Frame();
  // Qt keeps the "[*]" placeholder in the title text and replaces it only when showing the
  // caption. The text is therefore the same with and without changes, and isWindowModified() tells
  // the two states apart.
  EXPECT_EQ(frame->windowTitle().toStdString(), std::string("Untitled[*] — ") + ProgramNameAndVersion);
  EXPECT_FALSE(frame->isWindowModified());
  PaintAStroke(host);
  EXPECT_TRUE(frame->isWindowModified());
  auto* w = static_cast<ScribbleWindow*>(host.Window());
  ASSERT_GT(w->Session().Recorder.PointCount(), 0);
  std::string asked;
  // Armed before the key is sent, because the question runs its own event loop inside the key's
  // handling, and nothing after keyClick runs until the box is answered. No lets New go on without
  // saving.
  QTimer::singleShot(100, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text().toStdString();
    box->button(QMessageBox::No)->click();
  });
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(host.View(), Qt::Key_N, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(asked, "Do you want to save?");
  EXPECT_EQ(w->Session().Recorder.PointCount(), 0);
  EXPECT_FALSE(w->Session().Modified);
  EXPECT_FALSE(frame->isWindowModified());
}

// Esc in "Do you want to save?" cancels the command that asked: after Ctrl+N, Ctrl+Q and the
// frame's close the picture, its buffer, the canvas and the mark are as they were.
TEST(QtHostWithThePaintBox, EscInTheSaveQuestionCancelsNewQuitAndTheClose) {
  test::ScratchFolder folder;
  QtHost host{1024, 728};
  host.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
  QApplication::processEvents();
  HostFrame* frame = host.Frame();
  PaintAStroke(host);
  auto* w = static_cast<ScribbleWindow*>(host.Window());
  const int points = w->Session().Recorder.PointCount();
  ASSERT_GT(points, 0);
  // A copy, since the host's pixels go on changing. The range runs from the start of row 0 up to
  // the start of row WindowStripTop, so it holds the canvas rows and leaves out the strip below
  // them.
  const std::vector<PixelArray::Word> canvas(host.ClientPixels().Row(0), host.ClientPixels().Row(WindowStripTop));
  const std::vector<std::function<void()>> commands = {
      [&] { QTest::keyClick(host.View(), Qt::Key_N, Qt::ControlModifier); },
      [&] { QTest::keyClick(host.View(), Qt::Key_Q, Qt::ControlModifier); },
      [&] { frame->close(); },
  };
  // The commands run one after another on the same window, so each also starts from the state the
  // one before it left.
  for (const auto& command : commands) {
    std::vector<std::string> buttons;
    QTimer::singleShot(100, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons())
        if (button->isVisible()) buttons.push_back(button->text().toStdString());
      QTest::keyClick(box, Qt::Key_Escape);
    });
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    command();
    QApplication::processEvents();
    EXPECT_EQ(buttons.size(), 3u) << "Yes, No and Cancel";
    // Stops the test if the window was destroyed, because `w` would then point at nothing valid in
    // the lines below.
    ASSERT_TRUE(host.Alive());
    EXPECT_EQ(w->Session().Recorder.PointCount(), points);
    EXPECT_TRUE(w->Session().Modified);
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(std::equal(canvas.begin(), canvas.end(), host.ClientPixels().Row(0)));
  }
}

// A Yes/No question left with Esc is not answered No: the caller can tell the two apart.
TEST_F(HostFixture, EscLeavesAYesNoQuestionUnanswered) {
  QTimer::singleShot(50, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    int visible = 0;
    // Counts only what is shown: the user sees Yes and No, although Esc gives a third result.
    for (QAbstractButton* button : box->buttons()) visible += button->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 2);
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // Left to itself, Qt takes the only No button of a box as the one Esc presses. Getting Cancel
  // here shows that the host keeps leaving the question apart from answering it.
  EXPECT_EQ(host.MessageBox("Do you want to recover it?", "Recover picture",
                            {MessageBoxIcon::Question, MessageBoxButtons::YesNo}),
            MessageBoxResult::Cancel);
}

TEST_F(HostFixture, TheTitleShowsTheModifiedMarkTheDesktopsWay) {
  host.SetTitle(std::string("a.qfo[*] — ") + ProgramNameAndVersion, true);
  EXPECT_EQ(host.Frame()->windowTitle().toStdString(), std::string("a.qfo[*] — ") + ProgramNameAndVersion);
  EXPECT_TRUE(host.Frame()->isWindowModified());
  host.SetTitle(std::string("Untitled[*] — ") + ProgramNameAndVersion, false);
  EXPECT_FALSE(host.Frame()->isWindowModified());
}

TEST_F(HostFixture, MouseEventsArriveAsMessagesWithClientPositionsAlsoOutside) {
  QTest::mousePress(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
  // 20 pixels left of the view, as in a drag that leaves the window. The message must keep the
  // sign and give -20 back from X().
  QTest::mouseMove(host.View(), QPoint(-20, 300));
  QTest::mouseRelease(host.View(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, 300));
  // Each entry holds the message id, x, y and wParam; timer ticks are skipped because they may
  // fall between the mouse messages.
  std::vector<std::tuple<int, int, int, int>> mouse;
  for (const auto& m : log)
    if (m.id != WM_TIMER) mouse.emplace_back(m.id, m.X(), m.Y(), m.wParam);
  // At least three, since extra moves are allowed for: only the first entry and the last two are
  // compared. The assert also keeps size() - 2 within the list.
  ASSERT_GE(mouse.size(), 3u);
  EXPECT_EQ(mouse.front(), std::make_tuple(int(WM_LBUTTONDOWN), 100, 200, int(MK_LBUTTON)));
  // The wParam tells which buttons are down after the event, so the release carries 0 while the
  // press and the move carry MK_LBUTTON.
  EXPECT_EQ(mouse.back(), std::make_tuple(int(WM_LBUTTONUP), -20, 300, 0));
  EXPECT_EQ(mouse[mouse.size() - 2], std::make_tuple(int(WM_MOUSEMOVE), -20, 300, int(MK_LBUTTON)));
}

TEST_F(HostFixture, AReleaseLostWhileAModalBoxHeldTheInputIsDeliveredFirst) {
  // Built by hand so that the held buttons of each event can be set freely; sendEvent delivers it
  // before returning.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 60), QPointF(50, 60), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(host.View(), &press);
  // The release went to a modal box; the next move comes with no button held.
  QMouseEvent move(QEvent::MouseMove, QPointF(70, 80), QPointF(70, 80), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(host.View(), &move);
  std::vector<std::uint16_t> ids;
  for (const auto& m : log)
    if (m.id != WM_TIMER) ids.push_back(m.id);
  // Two events give three messages. A move without a held button after a press means the release
  // was missed, so the host puts in WM_LBUTTONUP before the move; otherwise the window would go on
  // with a drag that had ended.
  EXPECT_EQ(ids, (std::vector<std::uint16_t>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}));
}

TEST_F(HostFixture, Timer1TicksAndNothingIsDeliveredWhileAModalBoxIsOpen) {
  // About six periods of the 50 ms timer. Only one tick is required, so a slow machine passes too.
  QTest::qWait(300);
  EXPECT_FALSE(Ids(WM_TIMER).empty());
  EXPECT_EQ(Ids(WM_TIMER).front(), 1);
  std::size_t ticksDuringBox = 0;
  QTimer::singleShot(250, [&] {
    // Counted before the box is answered. If there were 6 ticks when the box opened, a timer still
    // being delivered would have brought them to about 11 after 250 ms.
    ticksDuringBox = Ids(WM_TIMER).size();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle().toStdString(), "File has changed");
    EXPECT_EQ(box->text().toStdString(), "Do you want to save?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    box->button(QMessageBox::No)->click();
  });
  // Nothing between this line and the opening of the box runs the event loop, so no tick can slip
  // in uncounted.
  const std::size_t before = Ids(WM_TIMER).size();
  EXPECT_FALSE(window->Ask("Do you want to save?"));
  EXPECT_EQ(ticksDuringBox, before);
}

TEST_F(HostFixture, QuitDestroysTheWindowAndClosingFromTheSystemMenuAsksTheWindow) {
  host.Frame()->close();  // WM_CLOSE: the probe lets the framework destroy it
  QApplication::processEvents();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(host.Alive());
}

TEST_F(HostFixture, AKeyOnTheClientIsToldToTheWindowButAShortcutIsItsCommand) {
  host.Frame()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host.Frame()));
  QTest::keyClick(host.View(), Qt::Key_Escape);
  QTest::keyClick(host.View(), Qt::Key_F5);
  QApplication::processEvents();
  // Esc arrives as a key, while F5 is taken by its shortcut and appears only as the command; a
  // second WM_KEYDOWN would mean it was delivered both ways.
  EXPECT_EQ(Ids(WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Ids(WM_COMMAND), (std::vector<std::uint16_t>{CM_VIEWPLAY}));
}

TEST_F(HostFixture, TheClientViewShowsThePixelArrayExactly) {
  host.ClientPixels().Set(10, 20, Rgb(1, 2, 3));
  // Writing into the array does not by itself draw anything; the view has to take up the changed
  // pixels before it is grabbed.
  host.View()->FlushDirty();
  const QImage shot = host.View()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(10, 20), QColor(1, 2, 3));
  // The neighbour must be untouched white. This relies on the actual size set in SetUp, since a
  // scaled view could shift or blend the pixel.
  EXPECT_EQ(shot.pixelColor(11, 20), QColor(255, 255, 255));
}

// The texts of a dialog's labels and buttons, in the order of the layout.
std::vector<std::string> Texts(QWidget* dialog) {
  std::vector<std::string> texts;
  // Children come in the order they were added to their parent, which the expected lists depend
  // on. The labels named "101" and "hint" are left out, so those lists do not mention them.
  for (QObject* child : dialog->findChildren<QObject*>()) {
    if (auto* label = qobject_cast<QLabel*>(child);
        label && label->objectName() != "101" && label->objectName() != "hint")
      texts.push_back(label->text().toStdString());
    if (auto* button = qobject_cast<QPushButton*>(child)) texts.push_back(button->text().toStdString());
  }
  return texts;
}

TEST(ResourceFileDialog, IsBuiltFromItsResourceWithTheJapaneseTexts) {
  ResourceFileDialog open(nullptr, FileDialogKind::Open, "*.qfo");
  EXPECT_EQ(open.windowTitle().toStdString(), "オープン");
  EXPECT_EQ(Texts(&open), (std::vector<std::string>{"ファイル名(&N):", "ディレクトリ:", "ファイル(&F):",
                                                    "ディレクトリ(&D):", "了解", "取消"}));
  EXPECT_NE(open.findChild<QListWidget*>("102"), nullptr);
  // The Open dialog starts with its wildcard as the file name, while the save dialog below starts
  // with the bare extension, already selected.
  EXPECT_EQ(open.FileNameEdit()->text().toStdString(), "*.qfo");
  ResourceFileDialog save(nullptr, FileDialogKind::SaveAs, ".qfo");
  EXPECT_EQ(save.windowTitle().toStdString(), "新規保管");
  EXPECT_EQ(Texts(&save), Texts(&open)) << "the save dialog lists the folder's files too";
  EXPECT_NE(save.findChild<QListWidget*>("102"), nullptr);
  EXPECT_EQ(save.FileNameEdit()->text().toStdString(), ".qfo");
  EXPECT_EQ(save.FileNameEdit()->selectedText().toStdString(), ".qfo") << "a typed name replaces it";
}

TEST(ResourceFileDialog, IsEnglishInAnEnglishSessionWithTheExportCaption) {
  SetLanguage(Language::English);
  ResourceFileDialog open(nullptr, FileDialogKind::Open, "*.qfo");
  ResourceFileDialog save(nullptr, FileDialogKind::SaveAs, ".qfo");
  ResourceFileDialog exported(nullptr, FileDialogKind::Export, ".png");
  // Put back before the checks, which shows that a dialog keeps the texts of the language it was
  // built in and leaves the session Japanese for later tests.
  SetLanguage(Language::Japanese);
  EXPECT_EQ(open.windowTitle().toStdString(), "Open");
  EXPECT_EQ(Texts(&open), (std::vector<std::string>{"File &name:", "Folder:", "&Files:", "&Folders:", "OK", "Cancel"}));
  EXPECT_EQ(save.windowTitle().toStdString(), "Save As");
  EXPECT_EQ(Texts(&save), Texts(&open));
  EXPECT_EQ(exported.windowTitle().toStdString(), "Export Image");
  EXPECT_EQ(Texts(&exported), Texts(&save));
}

TEST(SessionLanguage, QtsOwnButtonsAreJapaneseOnlyInAJapaneseSession) {
  // Yes and No of a question, as a session of each language shows them.
  auto buttons = [] {
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().toStdString() + "/" + box.button(QMessageBox::No)->text().toStdString();
  };
  {
    // The translation lasts as long as this object, so each session gets a block of its own.
    SessionTranslations english(Language::English);
    EXPECT_EQ(buttons(), "&Yes/&No");
  }
  {
    SessionTranslations japanese(Language::Japanese);
    if (!japanese.Loaded()) GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    EXPECT_EQ(buttons(), "はい(&Y)/いいえ(&N)");
  }
  // The Japanese object has gone out of scope, so Qt's own English texts must be back.
  EXPECT_EQ(buttons(), "&Yes/&No");
}

TEST(ResourceFileDialog, FiltersByTheWildcardAndAddsTheDefaultExtensionButNotToAFolder) {
  const QString folder = QDir::tempPath() + "/pelluma-dialog-test";
  // Removes what an interrupted run may have left, since the folder's name is fixed and stray
  // files would show up in the list.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder + "/sub");
  // Opening for writing creates an empty file, and the temporary QFile closes it at once.
  for (const char* name : {"a.qfo", "b.txt", "C.qfo"}) QFile(folder + "/" + name).open(QIODevice::WriteOnly);
  const QString previous = QDir::currentPath();
  // The dialogs start in the current folder, which belongs to the whole process, so the previous
  // one is kept and restored at the end.
  QDir::setCurrent(folder);
  ResourceFileDialog open(nullptr, FileDialogKind::Open, "*.qfo");
  auto* files = open.findChild<QListWidget*>("102");
  ASSERT_NE(files, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
  // The wildcard drops b.txt, and the subfolder is not listed among the files. Capitals sort
  // before small letters, so C.qfo comes first.
  EXPECT_EQ(listed, (std::vector<std::string>{"C.qfo", "a.qfo"}));
  ResourceFileDialog save(nullptr, FileDialogKind::SaveAs, ".qfo");
  save.FileNameEdit()->setText("Neues Bild");
  save.accept();
  EXPECT_EQ(save.result(), QDialog::Accepted);
  EXPECT_EQ(save.ChosenPath(), folder + "/Neues Bild.qfo");
  ResourceFileDialog film(nullptr, FileDialogKind::SaveAs, ".webp");
  film.FileNameEdit()->setText("frames/");  // a folder to be made takes no extension
  film.accept();
  EXPECT_EQ(film.ChosenPath(), folder + "/frames/");
  QDir::setCurrent(previous);
  QDir(folder).removeRecursively();
}

// The save dialog does what the user typed: the start text is replaced by typing, the
// extension is added, the extension alone or nothing is refused with a hint; it lists the
// folder's pictures, and a path it is given back starts it in that folder with the name.
TEST(ResourceFileDialog, TheSaveDialogTakesTheTypedNameListsThePicturesAndStartsWhereItWasLeft) {
  const QString folder = QDir::tempPath() + "/pelluma-save-dialog-test";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder + "/sub");
  for (const char* name : {"sub/a.qfo", "sub/b.txt", "sub/C.qfo"})
    QFile(folder + "/" + name).open(QIODevice::WriteOnly);
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder);
  {
    ResourceFileDialog save(nullptr, FileDialogKind::SaveAs, ".qfo");
    // The start text ".qfo" is selected, so typing replaces it. Without the selection the field
    // would hold both the extension and the typed name.
    QTest::keyClicks(save.FileNameEdit(), "first");
    EXPECT_EQ(save.FileNameEdit()->text().toStdString(), "first");
    save.accept();
    EXPECT_EQ(save.ChosenPath(), folder + "/first.qfo");
  }
  // The extension alone, nothing at all, and the extension alone inside a subfolder; the last is
  // in capitals, so the comparison must ignore case.
  for (const char* refused : {".qfo", "", "sub/.QFO"}) {
    ResourceFileDialog save(nullptr, FileDialogKind::SaveAs, ".qfo");
    // A child of a hidden dialog never counts as visible, so the dialog has to be shown for the
    // check of the hint to mean anything.
    save.show();
    save.FileNameEdit()->setText(refused);
    save.accept();
    EXPECT_NE(save.result(), QDialog::Accepted) << refused;
    auto* hint = save.findChild<QLabel*>("hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible()) << refused;
    EXPECT_FALSE(hint->text().isEmpty());
  }
  // A full path is split at its last slash: folder + "/sub" becomes the dialog's folder, and
  // "mine.qfo" the selected name.
  ResourceFileDialog back(nullptr, FileDialogKind::SaveAs, folder + "/sub/mine.qfo");
  EXPECT_EQ(back.Directory().absolutePath(), folder + "/sub");
  EXPECT_EQ(back.FileNameEdit()->text().toStdString(), "mine.qfo");
  EXPECT_EQ(back.FileNameEdit()->selectedText().toStdString(), "mine.qfo");
  auto* files = back.findChild<QListWidget*>("102");
  ASSERT_NE(files, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < files->count(); ++i) listed.push_back(files->item(i)->text().toStdString());
  EXPECT_EQ(listed, (std::vector<std::string>{"C.qfo", "a.qfo"}));
  // Sends the list's signal directly in place of a mouse click; item 1 is a.qfo in the order just
  // checked.
  emit files->itemClicked(files->item(1));
  EXPECT_EQ(back.FileNameEdit()->text().toStdString(), "a.qfo");
  back.accept();
  // The name already ends in .qfo, so nothing is added, and it is joined to the dialog's own
  // folder, not to the current one.
  EXPECT_EQ(back.ChosenPath(), folder + "/sub/a.qfo");
  QDir::setCurrent(previous);
  QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace pelluma::test
