// The application object: names the program and constructs the main window with the caption of
// string 201. The window's accelerator table (41) is bound by the host when it builds the frame.
#pragma once

#include "framework/Application.h"

namespace pelluma {

class PaintApplication : public Application {
 public:
  PaintApplication();

 protected:
  std::unique_ptr<FrameWindow> InitMainWindow() override;
};

}  // namespace pelluma
