/*
 * Falls back to default painting or closing when no mapped handler ran; both need AttachHost
 * called first.
 */
#include "framework/FrameWindow.h"

namespace pelluma {

void FrameWindow::Dispatch(const Message& message) {
  if (!DispatchMapped(message)) DefaultProcessing(message);
}

void FrameWindow::DefaultProcessing(const Message& message) {
  switch (message.id) {
    case WM_PAINT: {
      // The host has already erased what needed erasing.
      DrawingSurface surface(host_->ClientPixels());
      Paint(surface, PaintInfo{message.wParam != 0});
      break;
    }
    case WM_CLOSE:
      // When CanClose refuses, the message is dropped and the window stays.
      if (CanClose()) host_->DestroyWindow();
      break;
    default:
      break;
  }
}

}  // namespace pelluma
