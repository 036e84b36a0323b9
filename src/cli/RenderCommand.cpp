// The render subcommand: the picture replayed by the window's own replay on a fresh white
// client area, as the first repaint of a window that has just opened it would paint it.
#include "cli/RenderCommand.h"

#include <optional>

#include "cli/CommandArguments.h"
#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "image/ImageWriter.h"
#include "timelapse/NumberText.h"
#include "timelapse/StrokeCursor.h"
#include "timelapse/WindowCanvas.h"

namespace pelluma {
namespace {

constexpr const char* Usage = "usage: pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N]\n";

// A moment of the making: replayed stroke by stroke, on one core.
PixelArray ReplayFirstStrokes(const PictureDocument& picture, std::int64_t strokes) {
  ReplayCanvas canvas(WindowCanvas);
  StrokeCursor(picture, canvas.Replay()).AdvanceTo(strokes);
  return canvas.Pixels();
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  if (RefuseRepeatedOption(args, "render", Usage, err)) return 2;
  std::vector<std::string> files;
  bool full = false;
  std::optional<std::int64_t> strokes;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--full") {
      full = true;
    } else if (args[i] == "--strokes") {
      strokes = i + 1 < args.size() ? WholeNumberIn(args[++i], 0, INT64_MAX) : std::nullopt;
      if (!strokes) {
        err << "pelluma-cli render: --strokes needs a whole number of strokes, 0 or more\n" << Usage;
        return 2;
      }
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    err << Usage;
    return 2;
  }
  const PictureReadResult read = ReadPicture(files[0]);
  if (!read.Ok()) {
    err << "pelluma-cli render: " << AboutFile(files[0], read.Error()) << "\n";
    return 1;
  }
  const PixelArray pixels =
      strokes ? ReplayFirstStrokes(**read, *strokes) : ReplayWholePicture(**read, WindowCanvas, !full);
  if (const Status written = WriteImage(files[1], pixels, full ? pixels.Height() : WindowCanvas.stripTop);
      !written.Ok()) {
    err << "pelluma-cli render: " << AboutFile(files[1], written.Error()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
