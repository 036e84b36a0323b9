// The application object: names the program, constructs the main window with the caption of
// string 201 and asks for the (absent) accelerator table once the window is shown.
#pragma once
#include <optional>

#include "framework/Application.h"

namespace pelluma {

class ScribbleWindow;

class PaintApplication : public Application {
 public:
  PaintApplication();
  std::optional<int> Accelerators;  // stays empty: the resources hold no table 41

 protected:
  std::unique_ptr<FrameWindow> InitMainWindow() override;
  // Once the window is shown: the pictures of windows that ended unsaved are offered back.
  void InitInstance() override;

 private:
  ScribbleWindow* window_ = nullptr;  // owned by the platform, alive while it is shown
};

}  // namespace pelluma
