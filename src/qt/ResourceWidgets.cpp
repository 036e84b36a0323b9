#include "qt/ResourceWidgets.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace pelluma {
namespace {

QImage ImageOf(const ResourcePicture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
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
  return QCursor(QPixmap::fromImage(ImageOf(picture)), picture.hotX, picture.hotY);
}

std::optional<std::string> RunResourceFileDialog(QWidget* owner, FileDialogKind kind, std::string_view initialText) {
  const auto resource = LoadDialog(static_cast<int>(kind));
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (resource) dialog.setWindowTitle(FromUtf8(resource->caption));
  dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(kind == FileDialogKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDirectory(QDir::current());
  const QString text = FromUtf8(initialText);
  if (text.contains('*') || text.contains('?')) {
    dialog.setNameFilter(text);
  } else {
    const QFileInfo info(text);
    if (!info.suffix().isEmpty()) dialog.setDefaultSuffix(info.suffix());
    if (!info.completeBaseName().isEmpty()) dialog.selectFile(text);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace pelluma
