// `pelluma-cli timelapse PICTURE.qfo OUT.webp|OUT [--seconds S] [--fps F] [--scale K] [--hold H]`:
// the film of how a picture was painted, replayed stroke by stroke as the window's replay paints
// it, as an animated lossless WebP or as a folder of numbered PNG frames.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

// `terminal`: standard error is a terminal, so a progress line is shown there.
int RunTimelapseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace pelluma
