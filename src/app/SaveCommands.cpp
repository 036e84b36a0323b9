// The File menu's Save, SaveAs and Export Image: the save dialog with its naming rule and the
// question before replacing a file, and the writes.
#include <filesystem>
#include <optional>

#include "app/FileNaming.h"
#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "image/ImageWriter.h"
#include "resources/Texts.h"

namespace pelluma {

void ScribbleWindow::CmFileSave(const Message&) {
  if (session_.Untitled)
    SaveAs();
  else
    WriteFile();
}

void ScribbleWindow::CmFileSaveAs(const Message&) { SaveAs(); }

std::optional<std::string> ScribbleWindow::ChooseSavePath(const std::string& dialogText, FileDialogKind kind,
                                                          bool defaultExtension) {
  // The extension comes from the first text; the dialog comes back with what was chosen, in
  // the folder the user had reached.
  const std::string extension = DefaultExtensionOf(dialogText);
  std::string text = dialogText;
  for (;;) {
    const auto chosen = Host().RunFileDialog(kind, text);
    if (!chosen) return std::nullopt;
    // The case is kept, as Linux file names are case-sensitive. A name that is only the
    // extension is no name: the dialog again.
    std::filesystem::path path(*chosen);
    if (defaultExtension) {
      const auto name = SaveNameFor(path.filename().string(), extension);
      if (!name) continue;
      path = path.has_parent_path() ? path.parent_path() / *name : std::filesystem::path(*name);
    }
    text = AbsoluteName(path.string());
    if (MayReplace(text)) return text;  // No: back to the dialog
  }
}

bool ScribbleWindow::SaveAs() {
  // An untitled picture offers an empty name whose extension is the default.
  const auto path = ChooseSavePath(session_.Untitled ? PictureExtension : session_.FileName);
  if (!path) return false;
  const std::string previous = session_.FileName;
  session_.FileName = *path;
  if (WriteFile()) return true;
  session_.FileName = previous;  // the next Save must not try the failed name again
  return false;
}

void ScribbleWindow::CmFileExport(const Message&) {
  // The picture's own name with the image's extension, or only the extension.
  std::string dialogText = ImageExtension;
  if (!session_.Untitled)
    dialogText = std::filesystem::path(session_.FileName).replace_extension(ImageExtension).string();
  const auto path = ChooseSavePath(dialogText, FileDialogKind::Export);
  if (!path) return;
  const Status written = WriteImage(*path, Host().ClientPixels(), strip_.Layout.StripTop);
  if (!written.Ok())
    Host().MessageBox(AboutFile(*path, written.Error()), Text(TextId::ExportFailedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

bool ScribbleWindow::MayReplace(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status there = fs::symlink_status(path, ec);
  // A folder is not offered for replacing: its write fails with the reason.
  if (!fs::exists(there) || fs::is_directory(there)) return true;
  if (!session_.Untitled && (path == session_.FileName || fs::equivalent(path, session_.FileName, ec)))
    return true;  // its own file
  const std::string text = Text(TextId::ReplaceText, {FileLabel(path)});
  return Host().MessageBox(text, Text(TextId::ReplaceCaption), {MessageBoxIcon::Question, MessageBoxButtons::YesNo}) ==
         MessageBoxResult::Yes;
}

bool ScribbleWindow::WriteFile() {
  if (session_.Recorder.PointCount() != 0) ReportPictureFull(session_.StoreBuffer());
  const Status written = WritePicture(*session_.Picture, session_.FileName);
  if (!written.Ok()) {
    // The old file is intact and the picture still counts as changed.
    Host().MessageBox(AboutFile(session_.FileName, written.Error()), Text(TextId::SaveFailedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    return false;
  }
  session_.Saved(strip_.PaletteNow());
  NoteRecentPicture(session_.FileName);
  return true;
}

}  // namespace pelluma
