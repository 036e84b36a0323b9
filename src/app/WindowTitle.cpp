// The frame's title: the picture's name, the modified mark and the program's caption, as
// desktops show a document window ("name.qfo — " and the caption, "Untitled" before the first
// save).
#include <filesystem>

#include "app/ScribbleWindow.h"
#include "resources/Texts.h"

namespace pelluma {

std::string ScribbleWindow::TitleText() const {
  const std::string name =
      Untitled ? std::string(Text(TextId::Untitled)) : std::filesystem::path(FileName).filename().string();
  return name + "[*] — " + Attr.caption;
}

void ScribbleWindow::UpdateTitle() {
  UpdateCommands();
  const std::string title = TitleText();
  if (ShownTitle && ShownTitle->first == title && ShownTitle->second == Modified) return;
  ShownTitle = {title, Modified};
  Host().SetTitle(title, Modified);
}

void ScribbleWindow::UpdateCommands() {
  // A stroke in progress is not a step yet.
  const bool idle = !LeftDown && !RightDown;
  const std::pair<bool, bool> shown{idle && Edits.CanUndo(*Picture, Recorder), idle && Edits.CanRedo()};
  if (ShownCommands == shown) return;
  ShownCommands = shown;
  Host().EnableCommand(CM_EDITUNDO, shown.first);
  Host().EnableCommand(CM_EDITREDO, shown.second);
}

}  // namespace pelluma
