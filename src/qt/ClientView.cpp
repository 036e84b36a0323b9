#include "qt/ClientView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "resources/Texts.h"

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

void ClientView::SetZoom(ZoomStep zoom) {
  zoom_ = zoom;
  setFixedSize(ZoomedLength(pixels_.Width(), zoom), ZoomedLength(pixels_.Height(), zoom));
  if (progress_) HideProgress();  // placed again at the next progress, in the new size
  update();
}

void ClientView::FlushDirty() {
  const PixelArray::Rect r = pixels_.TakeDirty();
  if (r.Empty()) return;
  // The screen pixels the changed client pixels cover, one more round them for the smoothing.
  const int margin = zoom_.Whole() ? 0 : 1;
  const int left = r.left * zoom_.shown / zoom_.client - margin, top = r.top * zoom_.shown / zoom_.client - margin;
  const int right = ZoomedLength(r.right + 1, zoom_) + margin, bottom = ZoomedLength(r.bottom + 1, zoom_) + margin;
  update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void ClientView::ShowProgress(int done, int total, std::function<void()> cancel) {
  if (!progress_) {
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    progress_->setFormat("%p%");
    const int barWidth = width() / 3, barHeight = progress_->sizeHint().height();
    progress_->setGeometry((width() - barWidth) / 2, (height() - barHeight) / 2, barWidth, barHeight);
    if (cancel) {
      const std::string_view text = Text(TextId::ProgressCancel);
      cancel_ = new QPushButton(QString::fromUtf8(text.data(), qsizetype(text.size())), this);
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
  const QRect r = event->rect();
  if (zoom_ == ZoomSteps[ActualSizeStep]) {
    // Exact pixels: on a high-DPI screen each pixel becomes a block, never a blend.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(r, image_, r);
    return;
  }
  // Whole multiples show sharp blocks; other steps are smoothed. The client pixels drawn reach
  // two past the exposed part, so that the smoothing at its edges sees the real neighbours.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, !zoom_.Whole());
  painter.setClipRect(r);
  const int margin = zoom_.Whole() ? 0 : 2;
  const QRect source =
      QRect(QPoint(ClientPixelAt(r.left(), zoom_) - margin, ClientPixelAt(r.top(), zoom_) - margin),
            QPoint(ClientPixelAt(r.right() + 1, zoom_) + margin, ClientPixelAt(r.bottom() + 1, zoom_) + margin))
          .intersected(image_.rect());
  const double scale = double(zoom_.shown) / zoom_.client;
  const QRectF target(source.left() * scale, source.top() * scale, source.width() * scale, source.height() * scale);
  painter.drawImage(target, image_, source);
}

bool ClientView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !toolTipAt_) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const std::string text = toolTipAt_(ClientPixelAt(help->pos().x(), zoom_), ClientPixelAt(help->pos().y(), zoom_));
  if (text.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
  }
  return true;
}

bool ClientView::SendMouse(std::uint16_t id, QMouseEvent* event) {
  // The client pixel under the mouse, whatever the zoom.
  const QPoint p(ClientPixelAt(event->position().x(), zoom_), ClientPixelAt(event->position().y(), zoom_));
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
