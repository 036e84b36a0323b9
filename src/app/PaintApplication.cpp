#include "app/PaintApplication.h"

#include "app/ScribbleWindow.h"
#include "resources/Resources.h"

namespace pelluma {

PaintApplication::PaintApplication() : Application("pelluma 5.9") {}

std::unique_ptr<FrameWindow> PaintApplication::InitMainWindow() {
  auto window = std::make_unique<ScribbleWindow>(LoadString(CaptionString, 127));
  window_ = window.get();
  return window;
}

void PaintApplication::InitInstance() {
  Accelerators = LoadAccelerators(AcceleratorTable);
  window_->OfferRecovery();
}

}  // namespace pelluma
