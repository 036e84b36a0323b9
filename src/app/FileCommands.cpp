// The File menu: New, Open, Save, SaveAs and Export Image, and the question before unsaved work
// is thrown away (also asked before Quit and before a close from the system menu).
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "image/ImageWriter.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

constexpr const char* PictureFilter = "*.qfo";
constexpr const char* PictureExtension = ".qfo";
constexpr const char* ImageExtension = ".png";

// A picture's name as the window keeps it: absolute, so that the journal and a later Save name
// the same file whatever the current directory of the process that recovers it.
std::string AbsoluteName(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

// Open's reading and checking of the file, which for a picture at the record limit takes a
// noticeable time, away from the window's thread; the result is applied by `finish`.
class PictureRead : public BackgroundTask {
 public:
  using OnRead = std::function<void(PictureReadResult)>;
  PictureRead(std::string path, OnRead finish) : path_(std::move(path)), finish_(std::move(finish)) {}
  void Run(const std::atomic<bool>& cancel) override { read_.emplace(ReadPicture(path_, &cancel)); }
  void Finish() override { finish_(std::move(*read_)); }

 private:
  std::string path_;
  OnRead finish_;
  std::optional<PictureReadResult> read_;
};

}  // namespace

bool ScribbleWindow::AskToSave() {
  if (!Modified) return true;
  const MessageBoxResult answer = Host().MessageBox(Text(TextId::AskToSaveText), Text(TextId::AskToSaveCaption),
                                                    {MessageBoxIcon::Question, MessageBoxButtons::YesNoCancel});
  // Cancel (Esc, the box's close button), a cancelled save and a failed one stop the command
  // that asked: nothing is thrown away unsaved, and nothing else changes.
  if (answer == MessageBoxResult::Yes) return SaveAs();
  return answer == MessageBoxResult::No;
}

bool ScribbleWindow::CanClose() {
  if (!AskToSave()) return false;
  EndJournal();  // saved, answered No or unchanged: nothing is left to recover
  return true;
}

void ScribbleWindow::CmFileNew(const Message&) {
  if (!AskToSave()) return;
  Host().DiscardTask();               // an Open still reading its file: the New comes later and wins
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
  const auto chosen = Host().RunFileDialog(FileDialogKind::Open, FileName);
  FileName = PreviousFileName;
  if (chosen) OpenPicture(*chosen);
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
}

void ScribbleWindow::OpenPicture(const std::string& chosen) {
  const std::string path = AbsoluteName(chosen);
  // Until the file is read the window keeps its picture, name and flags; an Open still reading
  // is discarded by the host.
  Host().StartTask(std::make_unique<PictureRead>(path, [this, path](PictureReadResult read) {
    FinishOpen(path, std::move(read));
    UpdateTitle();  // the finish may come outside a message
  }));
}

bool ScribbleWindow::TakesDuringTask(const Message& m) const {
  return m.id != WM_LBUTTONDOWN && m.id != WM_RBUTTONDOWN;
}

void ScribbleWindow::FinishOpen(const std::string& path, PictureReadResult read) {
  if (!read.Ok()) {
    // A file that is not a picture is refused; the current picture keeps its name and state.
    Host().MessageBox(AboutFile(path, read.Error()), Text(TextId::OpenFailedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    return;
  }
  FileName = path;
  ReplacePicture(std::move(*read));
  Modified = false;
  Untitled = false;
  NoteRecentPicture(path);
}

void ScribbleWindow::OpenAtStart(const std::string& path) {
  // What Open does once its dialog has chosen the path; a recovered picture is not thrown away
  // unasked.
  if (!AskToSave()) return;
  OpenPicture(path);
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
  UpdateTitle();  // outside a message, so the title does not follow by itself
}

void ScribbleWindow::CmFileSave(const Message&) {
  if (Untitled)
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
  const auto path = ChooseSavePath(Untitled ? PictureExtension : FileName);
  if (!path) return false;
  const std::string previous = FileName;
  FileName = *path;
  if (WriteFile()) return true;
  FileName = previous;  // the next Save must not try the failed name again
  return false;
}

void ScribbleWindow::CmFileExport(const Message&) {
  // The picture's own name with the image's extension, or only the extension.
  std::string dialogText = ImageExtension;
  if (!Untitled) dialogText = std::filesystem::path(FileName).replace_extension(ImageExtension).string();
  const auto path = ChooseSavePath(dialogText, FileDialogKind::Export);
  if (!path) return;
  const Status written = WriteImage(*path, Host().ClientPixels(), Layout.StripTop);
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
  if (!Untitled && (path == FileName || fs::equivalent(path, FileName, ec))) return true;  // its own file
  const std::string text = Text(TextId::ReplaceText, {FileLabel(path)});
  return Host().MessageBox(text, Text(TextId::ReplaceCaption), {MessageBoxIcon::Question, MessageBoxButtons::YesNo}) ==
         MessageBoxResult::Yes;
}

bool ScribbleWindow::WriteFile() {
  if (Recorder.PointCount() != 0) StoreBuffer();
  const Status written = WritePicture(*Picture, FileName);
  if (!written.Ok()) {
    // The old file is intact and the picture still counts as changed.
    Host().MessageBox(AboutFile(FileName, written.Error()), Text(TextId::SaveFailedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    return false;
  }
  Untitled = false;
  Modified = false;
  SavedState = Edits.State();
  RestartJournal();
  NoteRecentPicture(FileName);
  return true;
}

void ScribbleWindow::NoteRecentPicture(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) return;
  // A list that cannot be written only loses a convenience: said, never asked about.
  if (const Status added = Recent.Add(absolute); !added.Ok())
    std::cerr << "pelluma: the recent pictures cannot be kept: " << added.Error() << '\n';
  Host().NoteRecentlyUsed(absolute);
}

void ScribbleWindow::ClearRecentPictures() {
  if (const Status cleared = Recent.Clear(); !cleared.Ok())
    std::cerr << "pelluma: the recent pictures cannot be cleared: " << cleared.Error() << '\n';
}

void ScribbleWindow::ReplacePicture(std::unique_ptr<PictureDocument> picture) {
  StopPlay(false);  // it reads the picture; the repaint that follows shows the new one
  Picture = std::move(picture);
  if (Recorded) Recorded->Forget();
  Edits.Clear();
  SavedState = Edits.State();
  Recorder.ClearBuffer();
  PictureFullReported = false;
  RestartJournal();
  Host().InvalidateClient(true);
}

}  // namespace pelluma
