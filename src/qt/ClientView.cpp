#include "qt/ClientView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pelluma {

ClientView::ClientView(PixelArray& pixels, std::function<void(const Message&)> deliver, QWidget* parent)
    : QWidget(parent),
      pixels_(pixels),
      image_(reinterpret_cast<uchar*>(pixels.Row(0)), pixels.Width(), pixels.Height(),
             qsizetype(pixels.Stride()) * qsizetype(sizeof(PixelArray::Word)), QImage::Format_RGBX8888),
      deliver_(std::move(deliver)) {
  setFixedSize(pixels.Width(), pixels.Height());
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void ClientView::FlushDirty() {
  const PixelArray::Rect r = pixels_.TakeDirty();
  if (!r.Empty()) update(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
}

void ClientView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Exact pixels: on a high-DPI screen each pixel becomes a block, never a blend.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect r = event->rect();
  painter.drawImage(r, image_, r);
}

void ClientView::SendMouse(std::uint16_t id, QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  std::uint16_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  // The window system delivers 16-bit coordinates.
  const int x = std::clamp(p.x(), -32768, 32767), y = std::clamp(p.y(), -32768, 32767);
  deliver_(MouseMessage(id, x, y, keys));
}

void ClientView::DeliverLostReleases(QMouseEvent* event) {
  const Qt::MouseButtons lost = held_ & ~event->buttons() & ~event->button();
  if (lost & Qt::LeftButton) SendMouse(WM_LBUTTONUP, event);
  if (lost & Qt::RightButton) SendMouse(WM_RBUTTONUP, event);
  held_ &= ~lost;
}

void ClientView::mousePressEvent(QMouseEvent* event) {
  DeliverLostReleases(event);
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  held_ |= event->button();
  SendMouse(event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, event);
}

void ClientView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  held_ &= ~event->button();
  SendMouse(event->button() == Qt::LeftButton ? WM_LBUTTONUP : WM_RBUTTONUP, event);
}

void ClientView::mouseMoveEvent(QMouseEvent* event) {
  DeliverLostReleases(event);
  SendMouse(WM_MOUSEMOVE, event);
}

}  // namespace pelluma
