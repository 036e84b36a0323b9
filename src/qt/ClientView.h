// The client area on screen: shows the window's pixel array as it is, with no copy per pixel,
// turns mouse events into window messages, and shows the progress of a repaint that runs
// away from the GUI thread.
#pragma once
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "framework/Messages.h"
#include "surface/PixelArray.h"

namespace pelluma {

class ClientView : public QWidget {
 public:
  // `deliver` gives whether the window took the message (a host may hold input back).
  ClientView(PixelArray& pixels, std::function<bool(const Message&)> deliver, QWidget* parent = nullptr);

  // Pushes the pixels changed since the last call to the screen.
  void FlushDirty();

  // A bar over the middle of the client while a repaint or a long task runs; total 0 shows it
  // busy. With `cancel`, a Cancel button under the bar calls it.
  void ShowProgress(int done, int total, std::function<void()> cancel = {});
  void HideProgress();
  const QProgressBar* Progress() const { return progress_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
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
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  Qt::MouseButtons held_;  // the buttons whose press the window was sent and not yet the release
};

}  // namespace pelluma
