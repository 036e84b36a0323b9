// The frame's title: the picture's name, the modified mark and the program's caption, as
// desktops show a document window ("name.qfo — " and the caption, "Untitled" before the first
// save); and the Edit menu's commands enabled when there is something to undo or redo.
#include <filesystem>

#include "app/ScribbleWindow.h"
#include "resources/Texts.h"

namespace pelluma {

std::string ScribbleWindow::TitleText() const {
  const std::string name = session_.Untitled ? std::string(Text(TextId::Untitled))
                                             : std::filesystem::path(session_.FileName).filename().string();
  return name + "[*] — " + Attr.caption;
}

void ScribbleWindow::UpdateTitle() {
  UpdateCommands();
  const std::string title = TitleText();
  if (shownTitle_ && shownTitle_->first == title && shownTitle_->second == session_.Modified) return;
  shownTitle_ = {title, session_.Modified};
  Host().SetTitle(title, session_.Modified);
}

void ScribbleWindow::UpdateCommands() {
  // A stroke in progress is not a step yet.
  const bool idle = !stroke_.ButtonHeld();
  const std::pair<bool, bool> shown{idle && session_.Edits.CanUndo(*session_.Picture, session_.Recorder),
                                    idle && session_.Edits.CanRedo()};
  if (shownCommands_ == shown) return;
  shownCommands_ = shown;
  Host().EnableCommand(CM_EDITUNDO, shown.first);
  Host().EnableCommand(CM_EDITREDO, shown.second);
}

}  // namespace pelluma
