// The File menu's New and Open (also a picture opened at start-up or dropped), the question
// before unsaved work is thrown away (also asked before Quit and a close from the system menu),
// and the recent pictures.
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "app/FileNaming.h"
#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

constexpr const char* PictureFilter = "*.qfo";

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
  if (!session_.Modified) return true;
  const MessageBoxResult answer = Host().MessageBox(Text(TextId::AskToSaveText), Text(TextId::AskToSaveCaption),
                                                    {MessageBoxIcon::Question, MessageBoxButtons::YesNoCancel});
  // Cancel (Esc, the box's close button), a cancelled save and a failed one stop the command
  // that asked: nothing is thrown away unsaved, and nothing else changes.
  if (answer == MessageBoxResult::Yes) return SaveAs();
  return answer == MessageBoxResult::No;
}

bool ScribbleWindow::CanClose() {
  if (!AskToSave()) return false;
  session_.EndJournal();  // saved, answered No or unchanged: nothing is left to recover
  return true;
}

void ScribbleWindow::CmFileNew(const Message&) {
  if (!AskToSave()) return;
  Host().DiscardTask();                                 // an Open still reading its file: the New comes later and wins
  if (session_.Untitled && !session_.Modified) return;  // a fresh, unchanged picture
  ReplacePicture(std::make_unique<PictureDocument>(), {});
}

void ScribbleWindow::CmFileOpen(const Message&) {
  if (!AskToSave()) return;
  session_.PreviousFileName = session_.FileName;
  session_.FileName = PictureFilter;
  const auto chosen = Host().RunFileDialog(FileDialogKind::Open, session_.FileName);
  session_.FileName = session_.PreviousFileName;
  if (chosen) OpenPicture(*chosen);
  strip_.ClearIndicators();
}

void ScribbleWindow::OpenAtStart(const std::string& path) {
  // What Open does once its dialog has chosen the path; a recovered picture is not thrown away
  // unasked.
  if (!AskToSave()) return;
  OpenPicture(path);
  strip_.ClearIndicators();
  UpdateTitle();  // outside a message, so the title does not follow by itself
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
  ReplacePicture(std::move(*read), {path, false});
  NoteRecentPicture(path);
}

void ScribbleWindow::ReplacePicture(std::unique_ptr<PictureDocument> picture, const PictureName& name) {
  StopPlay(false);  // it reads the picture; the repaint that follows shows the new one
  session_.Replace(std::move(picture), name, strip_.PaletteNow());
  Host().InvalidateClient(true);
  strip_.ClearIndicators();
}

void ScribbleWindow::NoteRecentPicture(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) return;
  // A list that cannot be written only loses a convenience: said, never asked about.
  if (const Status added = session_.Recent.Add(absolute); !added.Ok())
    std::cerr << "pelluma: the recent pictures cannot be kept: " << added.Error() << '\n';
  Host().NoteRecentlyUsed(absolute);
}

void ScribbleWindow::ClearRecentPictures() {
  if (const Status cleared = session_.Recent.Clear(); !cleared.Ok())
    std::cerr << "pelluma: the recent pictures cannot be cleared: " << cleared.Error() << '\n';
}

}  // namespace pelluma
