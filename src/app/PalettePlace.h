// Where the palette lives: a "palette.pen" in the current directory, when there is one, as it
// always was; otherwise the user's own, $XDG_CONFIG_HOME/pelluma/palette.pen (by default under
// ~/.config), so that nothing of the program's goes beside the user's pictures. A file that
// start-up refuses is never written over: a palette by that name in a folder of pictures may be
// anything (a link out of an unpacked archive, a file an editor changed), so only a regular file
// there is read, never through a link, and one refused leaves the user's own in its place.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "files/ReadOnlyFile.h"
#include "palette/PaletteFile.h"

namespace pelluma {

// The user's own palette file; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
std::filesystem::path UserPalettePath();

// Decided once at start-up: the palette read, and where it is written back at the end.
struct StartPalette {
  std::optional<PaletteContents> Contents;  // empty: the default palette
  std::filesystem::path WritePath;          // empty: written nowhere (the file there was refused)
  FollowLinks Links = FollowLinks::Yes;     // the current directory's is written only as itself
  std::string Notice;                       // why a palette file there was not used, for a box
};
StartPalette ChooseStartPalette(int tubeLimit);

}  // namespace pelluma
