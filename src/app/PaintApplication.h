// The application object: names the program, constructs the main window with the caption of
// string 201 and asks for the (absent) accelerator table once the window is shown.
#pragma once
#include <optional>

#include "framework/Application.h"

namespace pelluma {

class PaintApplication : public Application {
 public:
  PaintApplication();
  std::optional<int> Accelerators;  // stays empty: the resources hold no table 41

 protected:
  std::unique_ptr<FrameWindow> InitMainWindow() override;
  void InitInstance() override;
};

}  // namespace pelluma
