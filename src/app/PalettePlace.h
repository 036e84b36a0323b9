// Where the palette lives: a "palette.pen" in the current directory, when there is one, as it
// always was; otherwise the user's own, $XDG_CONFIG_HOME/pelluma/palette.pen (by default under
// ~/.config), so that nothing of the program's goes beside the user's pictures.
#pragma once
#include <filesystem>

namespace pelluma {

// The user's own palette file; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
std::filesystem::path UserPalettePath();

// Decided once at start-up: the file read then is the file written at the end.
std::filesystem::path ChoosePalettePath();

}  // namespace pelluma
