// The client area on screen: shows the window's pixel array at the View menu's zoom, with no
// copy per pixel, turns mouse events into window messages at the client pixel under them,
// shows the window's tooltips, and the progress of a repaint that runs away from the GUI thread.
#pragma once
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "framework/Messages.h"
#include "framework/Zoom.h"
#include "surface/PixelArray.h"

namespace pelluma {

class ClientView : public QWidget {
 public:
  // `deliver` gives whether the window took the message (a host may hold input back).
  ClientView(PixelArray& pixels, std::function<bool(const Message&)> deliver, QWidget* parent = nullptr);

  // Pushes the pixels changed since the last call to the screen.
  void FlushDirty();

  // The display's zoom; the view's fixed size follows it.
  void SetZoom(ZoomStep zoom);
  ZoomStep Zoom() const { return zoom_; }
  // The text shown when the mouse rests at a client pixel; an empty one shows none.
  void SetToolTips(std::function<std::string(int x, int y)> toolTipAt) { toolTipAt_ = std::move(toolTipAt); }

  // A bar over the middle of the client while a repaint or a long task runs; total 0 shows it
  // busy. With `cancel`, a Cancel button under the bar calls it.
  void ShowProgress(int done, int total, std::function<void()> cancel = {});
  void HideProgress();
  const QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool SendMouse(std::uint16_t id, QMouseEvent* event);
  // A release that fell while a modal box held the input is delivered before the next event.
  void DeliverLostReleases(QMouseEvent* event);

  PixelArray& pixels_;
  QImage image_;  // a view of the pixel array's memory, with its row stride as bytes per line
  std::function<bool(const Message&)> deliver_;
  std::function<std::string(int x, int y)> toolTipAt_;
  ZoomStep zoom_ = ZoomSteps[ActualSizeStep];
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  Qt::MouseButtons held_;  // the buttons whose press the window was sent and not yet the release
};

}  // namespace pelluma
