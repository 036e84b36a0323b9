// `pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N]`: replays a picture
// exactly as the window's repaint does, on a fresh white client area, and writes the canvas (or,
// with --full, the whole client area); with --strokes, only the picture's first N strokes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
