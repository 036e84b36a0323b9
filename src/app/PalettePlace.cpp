#include "app/PalettePlace.h"

#include <cstdlib>
#include <system_error>

#include "files/FileReason.h"

namespace pelluma {
namespace {

// A variable that holds an absolute path; relative ones are ignored, as the XDG base directory
// rules ask.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

// Anything by that name counts, also a dangling link or a file that turns out unreadable or
// damaged: it is reported as such, never silently passed over or replaced.
bool SomethingNamed(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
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

StartPalette ChooseStartPalette(int tubeLimit) {
  StartPalette start;
  const std::filesystem::path here = PaletteFileName;
  const std::filesystem::path user = UserPalettePath();
  if (SomethingNamed(here)) {
    auto read = ReadPaletteFile(here, tubeLimit, FollowLinks::No);
    if (read) return {*read, here, FollowLinks::No, {}};
    start.Notice = "The palette file " + Quoted(here) + " in the current folder is not used and is left as it is. " +
                   read.Error() + " ";
    if (user.empty()) {
      start.Notice += "The default palette is used and is not saved.";
      return start;
    }
    start.Notice += "Your own palette " + Quoted(user) + " is used instead.";
  } else if (user.empty()) {
    return {std::nullopt, here, FollowLinks::No, {}};  // nowhere else to go
  }
  start.WritePath = user;
  if (!SomethingNamed(user)) return start;
  auto read = ReadPaletteFile(user, tubeLimit);
  if (read) {
    start.Contents = *read;
    return start;
  }
  start.WritePath.clear();
  if (!start.Notice.empty()) start.Notice += " ";
  start.Notice += "The palette file " + Quoted(user) + " is not used and is left as it is. " + read.Error() +
                  " The default palette is used and is not saved.";
  return start;
}

}  // namespace pelluma
