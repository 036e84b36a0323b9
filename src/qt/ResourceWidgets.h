// Qt widgets and images made from the program's resources: the icon, the cursor and the file
// dialogs of dialog resources 32512 and 32513.
#pragma once
#include <QCursor>
#include <QIcon>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "framework/WindowHost.h"
#include "resources/Resources.h"

namespace pelluma {

QIcon IconFromResource(const ResourcePicture& picture);
QCursor CursorFromResource(const ResourcePicture& picture);

// Runs the open or save dialog modally; gives the chosen absolute path, or nothing on cancel.
std::optional<std::string> RunResourceFileDialog(QWidget* owner, FileDialogKind kind, std::string_view initialText);

}  // namespace pelluma
