// The application object: names the program and constructs the main window with the caption of
// string 201. The window's accelerator table (41) is bound by the host when it builds the frame.
// A picture named on the command line is opened once the window is shown.
#pragma once
#include <optional>
#include <string>

#include "framework/Application.h"

namespace pelluma {

class ScribbleWindow;

class PaintApplication : public Application {
 public:
  explicit PaintApplication(std::optional<std::string> picture = std::nullopt);

 protected:
  std::unique_ptr<FrameWindow> InitMainWindow() override;
  void InitInstance() override;

 private:
  std::optional<std::string> picture_;
  ScribbleWindow* window_ = nullptr;  // the platform owns it; InitInstance runs only while it lives
};

}  // namespace pelluma
