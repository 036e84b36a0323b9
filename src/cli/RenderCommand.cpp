// The render subcommand: the picture replayed by the window's own replay on a fresh white
// client area, as the first repaint of a window that has just opened it would paint it.
#include "cli/RenderCommand.h"

#include "app/ScribbleWindow.h"
#include "cli/ImageWriter.h"
#include "document/PictureFile.h"
#include "painting/PictureReplay.h"

namespace pelluma {

int RunRenderCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  std::vector<std::string> files;
  bool full = false;
  for (const std::string& a : args) {
    if (a == "--full")
      full = true;
    else
      files.push_back(a);
  }
  if (files.size() != 2) {
    err << "usage: pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full]\n";
    return 2;
  }
  const PictureReadResult read = ReadPicture(files[0]);
  if (!read.picture) {
    err << "pelluma-cli render: " << files[0] << ": " << read.error << "\n";
    return 1;
  }
  PixelArray pixels(ClientWidth, ClientHeight);  // white, the window colour
  DrawingSurface surface(pixels);
  const DiscTable discs;
  const std::int16_t stripTop = std::int16_t(WindowHeight - 260);
  PictureReplay replay({surface, discs, stripTop});
  replay.ReplayPicture(*read.picture);
  std::string error;
  if (!WriteImage(files[1], pixels, full ? pixels.Height() : stripTop, error)) {
    err << "pelluma-cli render: " << files[1] << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
