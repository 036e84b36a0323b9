// The thumbnail subcommand: a thumbnail is a photo of the picture, not pixel art, so the canvas
// is scaled with Qt's smoothing filter and then goes out through the one image writer.
#include "cli/ThumbnailCommand.h"

#include <QImage>

#include "cli/CommandArguments.h"
#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "image/ImageWriter.h"
#include "timelapse/NumberText.h"
#include "timelapse/WindowCanvas.h"

namespace pelluma {
namespace {

// The largest SIZE taken. A SIZE beyond the canvas gives the canvas as it is: never enlarged.
constexpr int LargestSize = 4096;

QImage CanvasImage(const PixelArray& pixels) {
  QImage image(pixels.Width(), WindowCanvas.stripTop, QImage::Format_RGB32);
  for (int y = 0; y < WindowCanvas.stripTop; ++y) {
    const PixelArray::Word* row = pixels.Row(y);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = PixelArray::FromWord(row[x]);
      line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
    }
  }
  return image;
}

PixelArray ToPixelArray(const QImage& image) {
  PixelArray pixels(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < image.width(); ++x)
      row[x] = PixelArray::ToWord(
          Rgb(std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])), std::uint8_t(qBlue(line[x]))));
  }
  return pixels;
}

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  if (RefuseRepeatedOption(args, "thumbnail", "usage: pelluma-cli thumbnail PICTURE.qfo OUT.png SIZE\n", err)) return 2;
  const auto size = args.size() == 3 ? WholeNumberIn(args[2], 1, LargestSize) : std::nullopt;
  if (!size) {
    err << "usage: pelluma-cli thumbnail PICTURE.qfo OUT.png SIZE (SIZE 1 to " << LargestSize << ")\n";
    return 2;
  }
  const PictureReadResult read = ReadPicture(args[0]);
  if (!read.Ok()) {
    err << "pelluma-cli thumbnail: " << AboutFile(args[0], read.Error()) << "\n";
    return 1;
  }
  QImage canvas = CanvasImage(ReplayWholePicture(**read, WindowCanvas, true));
  if (canvas.width() > *size || canvas.height() > *size)
    canvas = canvas.scaled(int(*size), int(*size), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
  const PixelArray thumbnail = ToPixelArray(canvas);
  if (const Status written = WriteImage(args[1], thumbnail, thumbnail.Height()); !written.Ok()) {
    err << "pelluma-cli thumbnail: " << AboutFile(args[1], written.Error()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
