// `pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N]`: replays a picture
// exactly as the window's repaint does, on a fresh white client area, and writes the canvas (or,
// with --full, the whole client area); with --strokes, only the picture's first N strokes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "document/PictureDocument.h"
#include "surface/PixelArray.h"

namespace pelluma {

// The client area after the picture's replay on a fresh white one: what the first repaint of a
// window that has just opened the picture paints. Rows 0 .. CanvasRows-1 are the canvas.
PixelArray RenderPicture(const PictureDocument& picture);
extern const int CanvasRows;

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
