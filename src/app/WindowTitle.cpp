// The frame's title: the picture's name, the modified mark and the program's caption, as
// desktops show a document window ("name.qfo — " and the caption, "Untitled" before the first
// save).
#include <filesystem>

#include "app/ScribbleWindow.h"

namespace pelluma {

std::string ScribbleWindow::TitleText() const {
  const std::string name = Untitled ? "Untitled" : std::filesystem::path(FileName).filename().string();
  return name + "[*] — " + Attr.caption;
}

void ScribbleWindow::UpdateTitle() {
  const std::string title = TitleText();
  if (ShownTitle && ShownTitle->first == title && ShownTitle->second == Modified) return;
  ShownTitle = {title, Modified};
  Host().SetTitle(title, Modified);
}

}  // namespace pelluma
