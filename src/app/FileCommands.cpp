// The File menu: New, Open, Save and SaveAs, and the question before unsaved work is thrown
// away (also asked before Quit and before a close from the system menu).
#include <filesystem>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"

namespace pelluma {
namespace {

constexpr const char* PictureFilter = "*.qfo";
constexpr const char* PictureExtension = ".qfo";

// The chosen name as the file dialog hands it back, with the default extension added to a name
// that has none; the case is kept, as Linux file names are case-sensitive.
// The dialog text ".qfo" is a name that is all extension.
std::string WithDefaultExtension(std::string path, const std::string& dialogText) {
  const std::string textName = std::filesystem::path(dialogText).filename().string();
  const std::size_t dot = textName.rfind('.');
  const std::string chosenName = std::filesystem::path(path).filename().string();
  if (dot != std::string::npos && !chosenName.empty() && chosenName.find('.') == std::string::npos)
    path += textName.substr(dot);
  return path;
}

}  // namespace

bool ScribbleWindow::AskToSave() {
  if (!Modified) return true;
  const MessageBoxResult answer =
      Host().MessageBox("Do you want to save?", "File has changed", {MessageBoxIcon::Question, MessageBoxButtons::YesNo});
  // A cancelled or failed save stops the command that asked: nothing is thrown away unsaved.
  if (answer == MessageBoxResult::Yes) return SaveAs();
  return true;
}

bool ScribbleWindow::CanClose() { return AskToSave(); }

void ScribbleWindow::CmFileNew(const Message&) {
  if (!AskToSave()) return;
  if (Untitled && !Modified) return;  // a fresh, unchanged picture
  ReplacePicture(std::make_unique<PictureDocument>());
  Modified = false;
  Untitled = true;
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
}

void ScribbleWindow::CmFileOpen(const Message&) {
  if (!AskToSave()) return;
  PreviousFileName = FileName;
  FileName = PictureFilter;
  if (auto chosen = Host().RunFileDialog(FileDialogKind::Open, FileName)) {
    PictureReadResult read = ReadPicture(*chosen);
    if (read.picture) {
      FileName = *chosen;
      ReplacePicture(std::move(read.picture));
      Modified = false;
      Untitled = false;
    } else {
      // A file that is not a picture is refused; the current picture keeps its name and state.
      FileName = PreviousFileName;
      Host().MessageBox(read.error, "File not opened", {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    }
  } else {
    FileName = PreviousFileName;
  }
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
}

void ScribbleWindow::CmFileSave(const Message&) {
  if (Untitled)
    SaveAs();
  else
    WriteFile();
}

void ScribbleWindow::CmFileSaveAs(const Message&) { SaveAs(); }

bool ScribbleWindow::SaveAs() {
  if (Untitled) FileName = PictureExtension;  // an empty name whose extension is the default
  const auto chosen = Host().RunFileDialog(FileDialogKind::SaveAs, FileName);
  if (!chosen) return false;
  FileName = WithDefaultExtension(*chosen, FileName);
  return WriteFile();
}

bool ScribbleWindow::WriteFile() {
  if (Recorder.PointCount() != 0) StoreBuffer();
  const Status written = WritePicture(*Picture, FileName);
  if (!written.Ok()) {
    // The old file is intact and the picture still counts as changed.
    Host().MessageBox(written.Error(), "File not saved",
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    return false;
  }
  Untitled = false;
  Modified = false;
  return true;
}

void ScribbleWindow::ReplacePicture(std::unique_ptr<PictureDocument> picture) {
  Picture = std::move(picture);
  Recorder.ClearBuffer();
  PictureFullReported = false;
  Host().InvalidateClient(true);
}

}  // namespace pelluma
