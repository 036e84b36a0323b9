#include "app/PaintApplication.h"

#include "app/ScribbleWindow.h"
#include "resources/Resources.h"
#include "version/ProgramVersion.h"

namespace pelluma {

PaintApplication::PaintApplication(std::optional<std::string> picture)
    : Application(ProgramNameAndVersion, {ClientWidth, ClientHeight}), picture_(std::move(picture)) {}

std::unique_ptr<FrameWindow> PaintApplication::InitMainWindow() {
  auto window = std::make_unique<ScribbleWindow>(LoadString(CaptionString, 127));
  window_ = window.get();
  return window;
}

void PaintApplication::InitInstance() {
  if (!window_) return;
  // A picture left by a window that ended without saving is offered first; a picture named on
  // the command line then replaces it only as Open would, after asking.
  window_->TellPaletteNotice();
  window_->OfferRecovery();
  if (picture_) window_->OpenAtStart(*picture_);
}

}  // namespace pelluma
