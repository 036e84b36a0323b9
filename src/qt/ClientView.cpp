#include "qt/ClientView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pelluma {

ClientView::ClientView(PixelArray& pixels, std::function<bool(const Message&)> deliver, QWidget* parent)
    : QWidget(parent),
      pixels_(pixels),
      image_(reinterpret_cast<uchar*>(pixels.Row(0)), pixels.Width(), pixels.Height(),
             qsizetype(pixels.Stride()) * qsizetype(sizeof(PixelArray::Word)), QImage::Format_RGBX8888),
      deliver_(std::move(deliver)) {
  setFixedSize(pixels.Width(), pixels.Height());
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);  // keys stop a play of the painting
}

void ClientView::FlushDirty() {
  const PixelArray::Rect r = pixels_.TakeDirty();
  if (!r.Empty()) update(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
}

void ClientView::ShowProgress(int done, int total, std::function<void()> cancel) {
  if (!progress_) {
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    progress_->setFormat("%p%");
    const int barWidth = width() / 3, barHeight = progress_->sizeHint().height();
    progress_->setGeometry((width() - barWidth) / 2, (height() - barHeight) / 2, barWidth, barHeight);
    if (cancel) {
      cancel_ = new QPushButton("Cancel", this);  // ja: 取消
      const QSize size = cancel_->sizeHint();
      cancel_->setGeometry((width() - size.width()) / 2, progress_->geometry().bottom() + 8, size.width(),
                           size.height());
      QObject::connect(cancel_, &QPushButton::clicked, this, std::move(cancel));
      cancel_->show();
    }
  }
  progress_->setRange(0, total);
  progress_->setValue(done);
  progress_->show();
}

void ClientView::HideProgress() {
  delete progress_;
  progress_ = nullptr;
  if (cancel_) cancel_->deleteLater();  // it may be the button whose click is being handled
  cancel_ = nullptr;
}

void ClientView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Exact pixels: on a high-DPI screen each pixel becomes a block, never a blend.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect r = event->rect();
  painter.drawImage(r, image_, r);
}

bool ClientView::SendMouse(std::uint16_t id, QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  std::uint16_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  // The window system delivers 16-bit coordinates.
  const int x = std::clamp(p.x(), -32768, 32767), y = std::clamp(p.y(), -32768, 32767);
  return deliver_(MouseMessage(id, x, y, keys));
}

void ClientView::DeliverLostReleases(QMouseEvent* event) {
  const Qt::MouseButtons lost = held_ & ~event->buttons() & ~event->button();
  // A release the window did not take stays lost, to be delivered once it takes input again.
  if ((lost & Qt::LeftButton) && SendMouse(WM_LBUTTONUP, event)) held_ &= ~Qt::MouseButtons(Qt::LeftButton);
  if ((lost & Qt::RightButton) && SendMouse(WM_RBUTTONUP, event)) held_ &= ~Qt::MouseButtons(Qt::RightButton);
}

void ClientView::mousePressEvent(QMouseEvent* event) {
  DeliverLostReleases(event);
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // Only a press the window took waits for its release.
  if (SendMouse(event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, event)) held_ |= event->button();
}

void ClientView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // A release the window did not take is delivered as lost before a later event.
  if (SendMouse(event->button() == Qt::LeftButton ? WM_LBUTTONUP : WM_RBUTTONUP, event)) held_ &= ~event->button();
}

void ClientView::keyPressEvent(QKeyEvent* event) {
  // The keys of the menus' shortcuts never come here; any other key is told to the window.
  if (!event->isAutoRepeat()) deliver_(Message{WM_KEYDOWN, 0, 0});
  QWidget::keyPressEvent(event);
}

void ClientView::mouseMoveEvent(QMouseEvent* event) {
  DeliverLostReleases(event);
  SendMouse(WM_MOUSEMOVE, event);
}

}  // namespace pelluma
