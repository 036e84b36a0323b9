// The File menu: New, Open, Save and SaveAs.
#include "app/ScribbleWindow.h"

namespace pelluma {

void ScribbleWindow::CmFileNew(const Message&) {}
void ScribbleWindow::CmFileOpen(const Message&) {}
void ScribbleWindow::CmFileSave(const Message&) {}
void ScribbleWindow::CmFileSaveAs(const Message&) {}
bool ScribbleWindow::CanClose() { return true; }

}  // namespace pelluma
