#include "app/PalettePlace.h"

#include <system_error>

#include "files/XdgFolders.h"
#include "palette/PaletteFile.h"

namespace pelluma {

std::filesystem::path UserPalettePath() {
  const std::filesystem::path config = ConfigFolder();
  return config.empty() ? config : config / "pelluma" / PaletteFileName;
}

std::filesystem::path ChoosePalettePath() {
  std::error_code ec;
  // Anything by that name counts, also a file that turns out unreadable or damaged: it is
  // reported as such, never silently passed over for another palette.
  if (std::filesystem::exists(std::filesystem::symlink_status(PaletteFileName, ec))) return PaletteFileName;
  const std::filesystem::path user = UserPalettePath();
  return user.empty() ? std::filesystem::path(PaletteFileName) : user;
}

}  // namespace pelluma
