// The client area on screen: shows the window's pixel array as it is, with no copy per pixel,
// and turns mouse events into window messages.
#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "framework/Messages.h"
#include "surface/PixelArray.h"

namespace pelluma {

class ClientView : public QWidget {
 public:
  ClientView(PixelArray& pixels, std::function<void(const Message&)> deliver, QWidget* parent = nullptr);

  // Pushes the pixels changed since the last call to the screen.
  void FlushDirty();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void SendMouse(std::uint16_t id, QMouseEvent* event);
  // A release that fell while a modal box held the input is delivered before the next event.
  void DeliverLostReleases(QMouseEvent* event);

  PixelArray& pixels_;
  QImage image_;  // a view of the pixel array's memory, with its row stride as bytes per line
  std::function<void(const Message&)> deliver_;
  Qt::MouseButtons held_;  // the buttons whose press the window was sent and not yet the release
};

}  // namespace pelluma
