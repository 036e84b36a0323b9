// The render subcommand: the picture replayed by the window's own replay on a fresh white
// client area, as the first repaint of a window that has just opened it would paint it.
#include "cli/RenderCommand.h"

#include <optional>

#include "app/ScribbleWindow.h"
#include "image/ImageWriter.h"
#include "document/PictureFile.h"
#include "painting/BandedReplay.h"
#include "timelapse/NumberText.h"
#include "timelapse/ReplayCanvas.h"
#include "timelapse/StrokeCursor.h"

namespace pelluma {
namespace {

constexpr const char* Usage = "usage: pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N]\n";

}  // namespace

const int CanvasRows = WindowHeight - 260;  // StripTop

// The whole picture, replayed on every core.
PixelArray RenderPicture(const PictureDocument& picture) {
  PixelArray pixels(ClientWidth, ClientHeight);  // white, the window colour
  const DiscTable discs;
  ReplayInBands(pixels, discs, std::int16_t(CanvasRows), picture);
  return pixels;
}

// A moment of the making: replayed stroke by stroke, on one core.
PixelArray RenderFirstStrokes(const PictureDocument& picture, std::int64_t strokes) {
  ReplayCanvas canvas(ClientWidth, ClientHeight, std::int16_t(CanvasRows));
  StrokeCursor(picture, canvas.Replay()).AdvanceTo(strokes);
  return canvas.Pixels();
}

int RunRenderCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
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
  if (!read.picture) {
    err << "pelluma-cli render: " << files[0] << ": " << read.error << "\n";
    return 1;
  }
  const PixelArray pixels = strokes ? RenderFirstStrokes(*read.picture, *strokes) : RenderPicture(*read.picture);
  if (const Status written = WriteImage(files[1], pixels, full ? pixels.Height() : CanvasRows); !written.Ok()) {
    err << "pelluma-cli render: " << files[1] << ": " << written.Error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
