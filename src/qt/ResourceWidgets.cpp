/*
 * Draws pictures held as rows of characters into Qt images, from which the icon and the cursor are
 * made, and wraps the modal file dialog so that callers pass and get UTF-8 strings.
 */
#include "qt/ResourceWidgets.h"

#include <QImage>
#include <QPixmap>

#include "qt/ResourceFileDialog.h"

namespace pelluma {
namespace {

QImage ImageOf(const ResourcePicture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels; characters other than '#' and '+' come out
  // transparent only through this fill.
  image.fill(Qt::transparent);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const char c = picture.rows[std::size_t(y)][std::size_t(x)];
      if (c == '#') image.setPixel(x, y, qRgb(0, 0, 0));
      if (c == '+') image.setPixel(x, y, qRgb(60, 140, 230));
    }
  return image;
}

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

QIcon IconFromResource(const ResourcePicture& picture) {
  return QIcon(QPixmap::fromImage(ImageOf(picture).scaled(picture.width * 2, picture.height * 2)));
}

QCursor CursorFromResource(const ResourcePicture& picture) {
  // Not doubled in size like the icon: the hot spot counts the picture's own pixels and would have
  // to be doubled too.
  return QCursor(QPixmap::fromImage(ImageOf(picture)), picture.hotX, picture.hotY);
}

std::optional<std::string> RunResourceFileDialog(QWidget* owner, FileDialogKind kind, std::string_view initialText) {
  ResourceFileDialog dialog(owner, kind, FromUtf8(initialText));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.ChosenPath().toStdString();
}

}  // namespace pelluma
