#include "app/PalettePlace.h"

#include <cstdlib>
#include <system_error>

#include "palette/PaletteFile.h"

namespace pelluma {
namespace {

// A variable that holds an absolute path; relative ones are ignored, as the base directory
// specification asks.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path UserPalettePath() {
  std::filesystem::path config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) return {};
    config = home / ".config";
  }
  return config / "pelluma" / PaletteFileName;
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
