#include "qt/QtHost.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include "qt/ResourceWidgets.h"
#include "resources/Resources.h"

namespace pelluma {

void HostFrame::closeEvent(QCloseEvent* event) {
  if (host_.Alive()) host_.Deliver(Message{WM_CLOSE, 0, 0});
  if (host_.Alive())
    event->ignore();
  else
    event->accept();
}

QtHost::QtHost(int clientWidth, int clientHeight) : pixels_(clientWidth, clientHeight) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (window_) Deliver(TimerMessage(timerId_));
  });
}

QtHost::~QtHost() {
  window_.reset();
  delete frame_.data();
}

void QtHost::BuildFrame() {
  frame_ = new HostFrame(*this);
  WindowClass wc;
  window_->GetWindowClass(wc);
  frame_->setObjectName(QString::fromStdString(wc.name));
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
    QMenu* menu = frame_->menuBar()->addMenu(QString::fromUtf8(popup.text.data(), qsizetype(popup.text.size())));
    for (const MenuItem& item : popup.items) {
      // The text after the tab shows in the shortcut column; the accelerator table binds the keys.
      QAction* action = menu->addAction(QString::fromUtf8(item.text.data(), qsizetype(item.text.size())));
      const std::uint16_t command = item.command;
      for (const Accelerator& key : accelerators)
        if (key.command == command)
          action->setShortcut(QKeySequence(QString::fromUtf8(key.keys.data(), qsizetype(key.keys.size()))));
      QObject::connect(action, &QAction::triggered, [this, command] { Deliver(CommandMessage(command)); });
    }
  }
  view_ = new ClientView(pixels_, [this](const Message& m) { Deliver(m); }, frame_);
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
  frame_->show();
  InvalidateClient(true);  // the first exposure
}

int QtHost::RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) {
  Create(std::move(window));
  if (!window_) return 1;  // the window ended in its own set-up (no timer): the program could not start
  shown();
  return QApplication::exec();
}

void QtHost::Deliver(const Message& message) {
  // Handlers run to completion: nothing is delivered inside another handler or a modal box.
  if (busy_ || !window_) return;
  busy_ = true;
  window_->Dispatch(message);
  busy_ = false;
  AfterMessage();
}

void QtHost::AfterMessage() {
  if (view_) view_->FlushDirty();
  if (!destroyRequested_) return;
  destroyRequested_ = false;
  timer_.stop();
  window_.reset();  // the program's window destructor runs here
  if (frame_ && frame_->isVisible()) frame_->close();
  QCoreApplication::quit();
}

void QtHost::RunRepaint() {
  if (!window_ || !repaintPending_) return;
  if (busy_) {
    QTimer::singleShot(0, [this] { RunRepaint(); });
    return;
  }
  repaintPending_ = false;
  if (erasePending_) pixels_.Fill(White);  // the window colour
  erasePending_ = false;
  Deliver(Message{WM_PAINT, 0, 0});
}

bool QtHost::SetTimer(int id, int periodMs) {
  if (qEnvironmentVariableIsSet("PELLUMA_REFUSE_TIMER")) return false;
  timerId_ = id;
  timer_.start(periodMs);
  return true;
}

void QtHost::KillTimer(int) { timer_.stop(); }

MessageBoxResult QtHost::MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) {
  QMessageBox box(style.icon == MessageBoxIcon::Question ? QMessageBox::Question : QMessageBox::Warning,
                  QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                  QString::fromUtf8(text.data(), qsizetype(text.size())),
                  style.buttons == MessageBoxButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                  frame_);
  // Wide enough that the window manager shows the whole caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160, 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
  const bool wasBusy = busy_;
  busy_ = true;
  const int answer = box.exec();
  busy_ = wasBusy;
  if (style.buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
  return answer == QMessageBox::Yes ? MessageBoxResult::Yes : MessageBoxResult::No;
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

}  // namespace pelluma
