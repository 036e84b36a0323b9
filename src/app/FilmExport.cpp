// File ▸ Export Film: the picture's time-lapse film, made off the window's thread from a copy
// of the picture, exactly as `pelluma-cli timelapse` makes it with its defaults.
#include <atomic>
#include <filesystem>

#include "app/ScribbleWindow.h"
#include "files/FileNames.h"
#include "resources/Texts.h"
#include "timelapse/MakeFilm.h"

namespace pelluma {
namespace {

constexpr const char* FilmExtension = ".webp";

// The film painted and written away from the window's thread. The task holds its own copy of
// the picture, so the window may change or replace its own meanwhile; a cancelled film leaves
// nothing behind before Run returns.
class FilmExportTask : public BackgroundTask {
 public:
  FilmExportTask(std::unique_ptr<PictureDocument> picture, CanvasShape shape, std::string path,
                 std::function<void(const Status&)> finish)
      : picture_(std::move(picture)), shape_(shape), path_(std::move(path)), finish_(std::move(finish)) {}

  void Run(const std::atomic<bool>& cancel) override {
    made_ = MakeFilm(*picture_, shape_, path_, FilmSettings{}, [&](std::int64_t done, std::int64_t total) {
      total_.store(total);
      done_.store(done);
      return !cancel.load();
    });
    cancelled_ = cancel.load();
  }
  void Finish() override {
    if (!cancelled_) finish_(made_);
  }
  bool Progress(std::int64_t& done, std::int64_t& total) const override {
    done = done_.load();
    total = total_.load();
    return true;
  }

 private:
  std::unique_ptr<PictureDocument> picture_;
  CanvasShape shape_;
  std::string path_;
  std::function<void(const Status&)> finish_;
  Status made_ = Status::Success();
  bool cancelled_ = false;
  std::atomic<std::int64_t> done_{0}, total_{0};
};

// The picture as a save would store it: its records and the point buffer's block after them.
std::unique_ptr<PictureDocument> CopyForFilm(const PictureDocument& picture, const PointRecorder& recorder) {
  auto copy = std::make_unique<PictureDocument>(picture.Capacity(), picture.GrowthStep());
  picture.ForEach([&](const StrokeRecord& r) { copy->Append(std::make_unique<StrokeRecord>(r)); });
  if (recorder.PointCount() != 0)
    copy->Append(std::make_unique<StrokeRecord>(recorder.LoadedPaint(), recorder.LoadedPaint().BrushSize,
                                                recorder.PointBuffer()));
  return copy;
}

}  // namespace

void ScribbleWindow::CmFileExportFilm(const Message&) {
  // The picture's own name with the film's extension, or only the extension. A name chosen
  // without an extension is a folder of PNG frames, as for pelluma-cli timelapse.
  std::string dialogText = FilmExtension;
  if (!Untitled) dialogText = std::filesystem::path(FileName).replace_extension(FilmExtension).string();
  const auto path = ChooseSavePath(dialogText, FileDialogKind::ExportFilm, false);
  if (!path) return;
  const CanvasShape shape{ClientWidth, ClientHeight, std::int16_t(Layout.StripTop)};
  Host().StartTask(std::make_unique<FilmExportTask>(
      CopyForFilm(*Picture, Recorder), shape, *path, [this, film = *path](const Status& made) {
        if (!made.Ok())
          Host().MessageBox(AboutFile(film, made.Error()), Text(TextId::FilmFailedCaption),
                            {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
      }));
}

}  // namespace pelluma
