// `pelluma-cli thumbnail PICTURE.qfo OUT.png SIZE`: the canvas as the render command paints it,
// scaled down with smoothing to fit SIZE x SIZE; the command a file manager's thumbnailer runs.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

int RunThumbnailCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
