#include "qt/QtHost.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <iostream>
#include <optional>

#include "files/DesktopRecentlyUsed.h"
#include "qt/ResourceWidgets.h"
#include "resources/Resources.h"

namespace pelluma {
namespace {

constexpr int BusyRepaintRetryMs = 20;
constexpr int StartFitCheckMs = 500;

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The picture file type, as the desktop's MIME database names it (data/org.pelluma.Pelluma.xml).
constexpr const char* PictureMimeType = "application/x-pelluma-picture";

}  // namespace

void HostFrame::closeEvent(QCloseEvent* event) {
  if (host_.Alive()) host_.Deliver(Message{WM_CLOSE, 0, 0});
  if (host_.Alive())
    event->ignore();
  else
    event->accept();
}

namespace {

// The one local file a drag carries, or an empty string.
QString DraggedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile()) return {};
  return mime->urls().front().toLocalFile();
}

}  // namespace

void HostFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void HostFrame::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  host_.DeliverDrop(path.toStdString());
}

QtHost::QtHost(int clientWidth, int clientHeight) : pixels_(clientWidth, clientHeight) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (window_) Deliver(TimerMessage(timerId_));
  });
  QObject::connect(&repaintProgress_, &QTimer::timeout, [this] { ShowRepaintProgress(); });
  QObject::connect(&taskProgress_, &QTimer::timeout, [this] { ShowTaskProgress(); });
}

QtHost::~QtHost() {
  repaint_.reset();  // the job reads the window's picture: it stops first
  task_.reset();     // a task's end comes to the frame: the tasks stop before it goes
  discardedTasks_.clear();
  window_.reset();
  delete frame_.data();
}

void QtHost::BuildFrame() {
  frame_ = new HostFrame(*this);
  WindowClass wc;
  window_->GetWindowClass(wc);
  frame_->setObjectName(QString::fromStdString(wc.name));
  frame_->setAcceptDrops(true);
  frame_->setWindowTitle(QString::fromStdString(window_->Attr.caption));
  // A caption bar and a system menu only: no sizing frame, no minimise or maximise box.
  frame_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  if (wc.icon) {
    // Also at the largest size the desktop files install (256), by whole pixels so it stays crisp.
    QIcon icon = IconFromResource(LoadIcon(wc.icon));
    const QPixmap art = icon.pixmap(icon.availableSizes().constFirst());
    icon.addPixmap(art.scaled(art.size() * (256 / art.width()), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    frame_->setWindowIcon(icon);
  }
  const std::vector<Accelerator> accelerators = LoadAccelerators(window_->Attr.accelerators);
  for (const MenuPopup& popup : LoadMenu(window_->Attr.menu)) {
    QMenu* menu = frame_->menuBar()->addMenu(FromUtf8(popup.text));
    QActionGroup* choices = nullptr;
    for (const MenuItem& item : popup.items) {
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      const std::uint16_t command = item.command;
      if (command == CM_RECENTPICTURES) {
        recentMenu_ = menu->addMenu(FromUtf8(item.text));
        QObject::connect(recentMenu_, &QMenu::aboutToShow, [this] { FillRecentMenu(); });
        continue;
      }
      // The text after the tab shows in the shortcut column; the accelerator table binds the keys.
      QAction* action = menu->addAction(FromUtf8(item.text));
      action->setData(command);
      if (item.choice) {
        if (!choices) choices = new QActionGroup(menu);
        action->setCheckable(true);
        action->setActionGroup(choices);
      }
      QList<QKeySequence> keys;
      for (const Accelerator& key : accelerators)
        if (key.command == command) keys.push_back(QKeySequence(FromUtf8(key.keys)));
      action->setShortcuts(keys);
      QObject::connect(action, &QAction::triggered, [this, command] {
        if (IsHostCommand(command))
          HostCommand(command);
        else
          Deliver(CommandMessage(command));
      });
    }
  }
  view_ = new ClientView(
      pixels_, [this](const Message& m) { return Deliver(m); }, frame_);
  view_->SetToolTips([this](int x, int y) { return window_ ? window_->ToolTipAt(x, y) : std::string(); });
  if (wc.cursor) view_->setCursor(CursorFromResource(LoadCursor(wc.cursor)));
  frame_->setCentralWidget(view_);
  // The creation position (0, 0) is left to the window manager, which places the frame on a
  // modern desktop; a client forced to (0, 0) would push the caption bar off the screen.
  frame_->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void QtHost::Create(std::unique_ptr<FrameWindow> window) {
  window_ = std::move(window);
  window_->AttachHost(*this);
  BuildFrame();
  busy_ = true;
  window_->SetupWindow();
  busy_ = false;
  if (destroyRequested_) {
    AfterMessage();
    return;
  }
  const int startStep = StepForScreen(ActualSizeStep);
  view_->SetZoom(ZoomSteps[std::size_t(startStep)]);
  frame_->show();
  InvalidateClient(true);  // the first exposure
  // The window manager's caption and borders are known only once the frame is shown: a step
  // chosen with too small an allowance for them is lowered then, unless the user zoomed.
  QTimer::singleShot(StartFitCheckMs, frame_.data(), [this, startStep] {
    if (view_ && view_->Zoom() == ZoomSteps[std::size_t(startStep)]) {
      const int fitting = StepForScreen(startStep);
      if (fitting != startStep) SetZoom(fitting);
    }
  });
}

bool QtHost::IsHostCommand(std::uint16_t command) {
  return command == CM_ZOOMACTUAL || command == CM_ZOOMIN || command == CM_ZOOMOUT || command == CM_ZOOMFIT ||
         command == CM_HELPGUIDE || command == CM_HELPABOUT;
}

void QtHost::HostCommand(std::uint16_t command) {
  if (busy_) return;  // as with the window's commands: not inside a handler or a box
  const auto now = std::find(ZoomSteps.begin(), ZoomSteps.end(), view_->Zoom()) - ZoomSteps.begin();
  const int last = int(ZoomSteps.size()) - 1;
  switch (command) {
    case CM_ZOOMACTUAL:
      SetZoom(ActualSizeStep);
      break;
    case CM_ZOOMIN:
      SetZoom(std::min(int(now) + 1, last));
      break;
    case CM_ZOOMOUT:
      SetZoom(std::max(int(now) - 1, 0));
      break;
    case CM_ZOOMFIT:
      SetZoom(StepForScreen(last));
      break;
    case CM_HELPGUIDE:
      ShowGuide();
      break;
    case CM_HELPABOUT:
      ShowAbout();
      break;
    default:
      break;
  }
}

void QtHost::SetZoom(int step) {
  view_->SetZoom(ZoomSteps[std::size_t(step)]);
  frame_->adjustSize();
  // A frame that grew past the work area's edge is moved back into it, as far as it fits.
  const QScreen* screen = frame_->screen();
  if (!screen || !frame_->isVisible()) return;
  const QRect available = screen->availableGeometry();
  const QRect outer = frame_->frameGeometry();
  const int x = std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width()));
  const int y = std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top()) frame_->move(x, y);
}

int QtHost::StepForScreen(int upTo) const {
  const QScreen* screen = frame_->screen() ? frame_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return ActualSizeStep;
  const QRect available = screen->availableGeometry();
  // What the frame adds round the client: the menu bar, and the window manager's caption and
  // borders (known once shown; before that, a usual caption bar's worth).
  const bool decorated = frame_->isVisible() && frame_->frameGeometry() != frame_->geometry();
  const int borderWidth = decorated ? frame_->frameGeometry().width() - frame_->geometry().width() : 8;
  const int borderHeight = decorated ? frame_->frameGeometry().height() - frame_->geometry().height() : 36;
  const int menuHeight = frame_->menuBar()->sizeHint().height();
  return StepThatFits(pixels_.Width(), pixels_.Height(), borderWidth, menuHeight + borderHeight, available.width(),
                      available.height(), upTo);
}

int QtHost::RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) {
  Create(std::move(window));
  if (!window_) return 1;  // the window ended in its own set-up (no timer): the program could not start
  shown();
  return QApplication::exec();
}

bool QtHost::TakesNow(const Message& message) const {
  // Handlers run to completion: nothing is delivered inside another handler or a modal box.
  if (busy_ || !window_) return false;
  if (repaint_ && !window_->TakesDuringRepaint(message)) return false;
  return !task_ || window_->TakesDuringTask(message);
}

bool QtHost::Deliver(const Message& message) {
  return CallAs(message, [&message](FrameWindow& w) { w.Dispatch(message); });
}

bool QtHost::CallAsCommand(std::uint16_t command, const std::function<void(FrameWindow&)>& call) {
  return CallAs(CommandMessage(command), call);
}

bool QtHost::CallAs(const Message& message, const std::function<void(FrameWindow&)>& call) {
  if (!TakesNow(message)) return false;
  busy_ = true;
  call(*window_);
  busy_ = false;
  AfterMessage();
  return true;
}

bool QtHost::DeliverDrop(const std::string& path) {
  if (busy_ || !window_ || repaint_) return false;
  busy_ = true;
  window_->DropFile(path);
  busy_ = false;
  AfterMessage();
  return true;
}

void QtHost::EndSession(const std::function<void(FrameWindow&)>& orderly,
                        const std::function<void(FrameWindow&)>& abrupt) {
  if (!window_) return;
  if (busy_) {
    abrupt(*window_);
    ::_exit(0);
  }
  busy_ = true;
  orderly(*window_);
  busy_ = false;
  AfterMessage();
}

void QtHost::AfterMessage() {
  if (view_) view_->FlushDirty();
  if (window_ && frame_) ShowChecks();
  if (!destroyRequested_) return;
  destroyRequested_ = false;
  timer_.stop();
  repaint_.reset();  // cancelled: it stops between two records
  repaintProgress_.stop();
  DiscardTask();    // its finish would find no window; the close does not wait for it
  window_.reset();  // the program's window destructor runs here
  if (frame_ && frame_->isVisible()) frame_->close();
  QCoreApplication::quit();
}

void QtHost::RunRepaint() {
  if (!window_ || !repaintPending_) return;
  if (repaint_) return;  // asked for again when the running one ends
  if (busy_) {
    // A box is open (the start-up recovery question, say): look again shortly, not at once,
    // which would keep a processor busy for as long as the box waits.
    QTimer::singleShot(BusyRepaintRetryMs, [this] { RunRepaint(); });
    return;
  }
  repaintPending_ = false;
  const bool erase = erasePending_;
  if (erase) pixels_.Fill(White);  // the window colour
  erasePending_ = false;
  busy_ = true;
  std::unique_ptr<RepaintJob> job = window_->MakeRepaintJob(PaintInfo{erase});
  busy_ = false;
  if (job && !job->Instant())
    StartRepaintJob(std::move(job));
  else
    Deliver(Message{WM_PAINT, std::uint16_t(erase), 0});
}

void QtHost::StartRepaintJob(std::unique_ptr<RepaintJob> job) {
  // The job's end comes back to the GUI thread as a queued call on the frame, which outlives
  // the job (the job is always stopped first).
  HostFrame* frame = frame_.data();
  repaint_ = std::make_unique<BackgroundRepaint>(std::move(job), pixels_, [this, frame] {
    QMetaObject::invokeMethod(
        frame, [this] { FinishRepaintJob(); }, Qt::QueuedConnection);
  });
  repaintProgress_.start(40);
  EnableCommands();
  AfterMessage();  // the erased client on screen
}

void QtHost::EnableCommands() {
  for (QAction* popup : frame_->menuBar()->actions())
    for (QAction* action : popup->menu()->actions()) {
      const auto command = std::uint16_t(action->data().toUInt());
      if (!IsHostCommand(command) && command != 0)
        action->setEnabled(!disabled_.contains(command) &&
                           (!repaint_ || window_->TakesDuringRepaint(CommandMessage(command))));
    }
}

void QtHost::EnableCommand(std::uint16_t command, bool enabled) {
  if (enabled)
    disabled_.erase(command);
  else
    disabled_.insert(command);
  if (frame_) EnableCommands();
}

void QtHost::ShowChecks() {
  for (QAction* popup : frame_->menuBar()->actions())
    for (QAction* action : popup->menu()->actions())
      if (action->isCheckable()) action->setChecked(window_->CommandChecked(std::uint16_t(action->data().toUInt())));
}

void QtHost::ShowTaskProgress() {
  std::int64_t done = 0, total = 0;
  if (!task_ || !view_ || !task_->Task().Progress(done, total)) {
    taskProgress_.stop();
    return;
  }
  if (repaint_) return;  // the repaint's bar goes first; the task's comes back after it
  // The bar counts in thousandths, so that any number of frames fits its int range.
  const int shown = total > 0 ? int(done * 1000 / total) : 0;
  view_->ShowProgress(shown, total > 0 ? 1000 : 0, [this] {
    DiscardTask();
    AfterMessage();
  });
}

void QtHost::ShowRepaintProgress() {
  if (repaint_ && view_) view_->ShowProgress(repaint_->Done(), repaint_->Total());
}

void QtHost::FinishRepaintJob() {
  // A late call for a job that was cancelled finds none, or one that has not ended.
  if (!repaint_ || !repaint_->Ended() || !window_) return;
  if (busy_) {
    // A modal box is open: the end waits, as any message would.
    QTimer::singleShot(20, frame_.data(), [this] { FinishRepaintJob(); });
    return;
  }
  const std::unique_ptr<BackgroundRepaint> ended = std::move(repaint_);
  repaintProgress_.stop();
  if (view_) view_->HideProgress();
  EnableCommands();
  if (ended->Wait()) {
    const PixelArray& painted = ended->Pixels();
    for (int y = 0; y < pixels_.Height(); ++y)
      std::copy(painted.Row(y), painted.Row(y) + pixels_.Width(), pixels_.Row(y));
    pixels_.MarkDirty(0, 0, pixels_.Width() - 1, pixels_.Height() - 1);
    busy_ = true;
    ended->Job().Finish();
    busy_ = false;
  }
  AfterMessage();
  RunRepaint();
}

void QtHost::StartTask(std::unique_ptr<BackgroundTask> task) {
  DiscardTask();
  // As with the repaint, the end comes back as a queued call on the frame, which outlives the task.
  HostFrame* frame = frame_.data();
  std::int64_t done = 0, total = 0;
  const bool long_ = task->Progress(done, total);
  task_ = std::make_unique<TaskThread>(std::move(task), [this, frame] {
    QMetaObject::invokeMethod(
        frame, [this] { FinishTask(); }, Qt::QueuedConnection);
  });
  if (long_) taskProgress_.start(40);
}

void QtHost::DiscardTask() {
  if (!task_) return;
  if (taskProgress_.isActive() && view_) view_->HideProgress();
  taskProgress_.stop();
  task_->Cancel();
  discardedTasks_.push_back(std::move(task_));
  DropEndedTasks();
}

void QtHost::DropEndedTasks() {
  discardedTasks_.remove_if([](const std::unique_ptr<TaskThread>& t) { return t->Ended(); });
}

void QtHost::FinishTask() {
  DropEndedTasks();
  // A late call for a task that was discarded finds none, or one that has not ended.
  if (!task_ || !task_->Ended() || !window_) return;
  // A box is open, or a replay reads the picture the finish may replace: the end waits.
  if (busy_ || repaint_) {
    QTimer::singleShot(BusyRepaintRetryMs, frame_.data(), [this] { FinishTask(); });
    return;
  }
  const std::unique_ptr<TaskThread> ended = std::move(task_);
  if (taskProgress_.isActive() && view_) view_->HideProgress();
  taskProgress_.stop();
  busy_ = true;
  ended->Wait().Finish();
  busy_ = false;
  AfterMessage();
}

bool QtHost::SetTimer(int id, int periodMs) {
  if (qEnvironmentVariableIsSet("PELLUMA_REFUSE_TIMER")) return false;
  timerId_ = id;
  timer_.start(periodMs);
  return true;
}

void QtHost::KillTimer(int) { timer_.stop(); }

MessageBoxResult QtHost::MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) {
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (style.buttons == MessageBoxButtons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  if (style.buttons == MessageBoxButtons::YesNoCancel)
    buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(style.icon == MessageBoxIcon::Question ? QMessageBox::Question : QMessageBox::Warning,
                  QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                  QString::fromUtf8(text.data(), qsizetype(text.size())), buttons, frame_);
  QAbstractButton* unanswered = box.button(QMessageBox::Cancel);
  if (style.buttons == MessageBoxButtons::YesNo) {
    // Esc and the close button leave a Yes/No question unanswered instead of answering No: a
    // hidden Cancel takes them.
    unanswered = box.addButton(QMessageBox::Cancel);
    unanswered->hide();
  }
  if (unanswered) box.setEscapeButton(unanswered);
  // Wide enough that the window manager shows the whole caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160, 0), grid->rowCount(), 0,
                  1, grid->columnCount());
  const bool wasBusy = busy_;
  busy_ = true;
  box.exec();
  busy_ = wasBusy;
  if (style.buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == box.button(QMessageBox::Yes)) return MessageBoxResult::Yes;
  if (clicked == box.button(QMessageBox::No)) return MessageBoxResult::No;
  return MessageBoxResult::Cancel;
}

std::optional<std::string> QtHost::RunFileDialog(FileDialogKind kind, std::string_view initialText) {
  const bool wasBusy = busy_;
  busy_ = true;
  auto chosen = RunResourceFileDialog(frame_, kind, initialText);
  busy_ = wasBusy;
  return chosen;
}

void QtHost::InvalidateClient(bool erase) {
  erasePending_ = erasePending_ || erase;
  if (repaintPending_) return;
  repaintPending_ = true;
  QTimer::singleShot(0, [this] { RunRepaint(); });
}

void QtHost::SetTitle(std::string_view title, bool modified) {
  frame_->setWindowTitle(QString::fromUtf8(title.data(), qsizetype(title.size())));
  frame_->setWindowModified(modified);
}

void QtHost::DestroyWindow() { destroyRequested_ = true; }

void QtHost::NoteRecentlyUsed(const std::string& path) {
  const Status added = AddToRecentlyUsed({path, PictureMimeType, "pelluma", "pelluma %u", std::time(nullptr)});
  if (!added.Ok()) std::cerr << "pelluma: the desktop's recently used files cannot be told: " << added.Error() << '\n';
}

}  // namespace pelluma
