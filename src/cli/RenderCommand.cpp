// The render subcommand: the picture replayed by the window's own replay on a fresh white
// client area, as the first repaint of a window that has just opened it would paint it.
#include "cli/RenderCommand.h"

#include "app/ScribbleWindow.h"
#include "image/ImageWriter.h"
#include "document/PictureFile.h"
#include "painting/PictureReplay.h"

namespace pelluma {

const int CanvasRows = WindowHeight - 260;  // StripTop

PixelArray RenderPicture(const PictureDocument& picture) {
  PixelArray pixels(ClientWidth, ClientHeight);  // white, the window colour
  DrawingSurface surface(pixels);
  const DiscTable discs;
  PaintMixMemo memo;
  PictureReplay replay({surface, discs, std::int16_t(CanvasRows)}, memo);
  replay.ReplayPicture(picture);
  return pixels;
}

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
  const PixelArray pixels = RenderPicture(*read.picture);
  if (const Status written = WriteImage(files[1], pixels, full ? pixels.Height() : CanvasRows); !written.Ok()) {
    err << "pelluma-cli render: " << files[1] << ": " << written.Error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pelluma
