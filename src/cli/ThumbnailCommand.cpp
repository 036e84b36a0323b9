// The thumbnail subcommand: a thumbnail is a photo of the picture, not pixel art, so the canvas
// is scaled with Qt's smoothing filter and then goes out through the one image writer.
#include "cli/ThumbnailCommand.h"

#include <QImage>
#include <charconv>

#include "image/ImageWriter.h"
#include "cli/RenderCommand.h"
#include "document/PictureFile.h"

namespace pelluma {
namespace {

// The largest SIZE taken. A SIZE beyond the canvas gives the canvas as it is: never enlarged.
constexpr int LargestSize = 4096;

bool ParseSize(const std::string& text, int& size) {
  const char* end = text.data() + text.size();
  const auto [rest, ec] = std::from_chars(text.data(), end, size);
  return ec == std::errc() && rest == end && size >= 1 && size <= LargestSize;
}

QImage CanvasImage(const PixelArray& pixels) {
  QImage image(pixels.Width(), CanvasRows, QImage::Format_RGB32);
  for (int y = 0; y < CanvasRows; ++y) {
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
      row[x] = PixelArray::ToWord(Rgb(std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])), std::uint8_t(qBlue(line[x]))));
  }
  return pixels;
}

}  // namespace

int RunThumbnailCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  int size = 0;
  if (args.size() != 3 || !ParseSize(args[2], size)) {
    err << "usage: pelluma-cli thumbnail PICTURE.qfo OUT.png SIZE (SIZE 1 to " << LargestSize << ")\n";
    return 2;
  }
  const PictureReadResult read = ReadPicture(args[0]);
  if (!read.picture) {
    err << "pelluma-cli thumbnail: " << args[0] << ": " << read.error << "\n";
    return 1;
  }
  QImage canvas = CanvasImage(RenderPicture(*read.picture));
  if (canvas.width() > size || canvas.height() > size)
    canvas = canvas.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  const PixelArray thumbnail = ToPixelArray(canvas);
  if (const Status written = WriteImage(args[1], thumbnail, thumbnail.Height()); !written.Ok()) {
    err << "pelluma-cli thumbnail: " << args[1] << ": " << written.Error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
