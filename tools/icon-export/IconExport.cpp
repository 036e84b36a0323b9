// Writes the window's icon (icon resource 43, as the Qt host shows it) as OUT_DIR/SIZE.png for
// each size given, scaled by nearest neighbour so that every pixel of the art stays a crisp square.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qt/ResourceWidgets.h"
#include "resources/Resources.h"

namespace {

// Each target pixel takes the source pixel under it: x * width / size, exact in integers.
QImage NearestNeighbour(const QImage& art, int size) {
  QImage out(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) out.setPixel(x, y, art.pixel(x * art.width() / size, y * art.height() / size));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pelluma-icon-export OUT_DIR SIZE...\n");
    return 2;
  }
  // Pixmaps need an application object; the offscreen platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QIcon icon = pelluma::IconFromResource(pelluma::LoadIcon(pelluma::IconGroup));
  const QImage art = icon.pixmap(icon.availableSizes().constFirst()).toImage();
  const std::string outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const std::string path = outDir + "/" + argv[i] + ".png";
    if (size < 1 || !NearestNeighbour(art, size).save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "pelluma-icon-export: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
