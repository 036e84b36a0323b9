// The frame's menu of a title, found by its text in the session's language, so that the tests
// do not depend on where other menus stand.
#pragma once
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "resources/Texts.h"

namespace pelluma::test {

inline QMenu* MenuOf(QMainWindow* frame, TextId title) {
  const std::string_view text = Text(title);
  for (QAction* action : frame->menuBar()->actions())
    if (action->text() == QString::fromUtf8(text.data(), qsizetype(text.size()))) return action->menu();
  return nullptr;
}

}  // namespace pelluma::test
