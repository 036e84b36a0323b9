#include "app/PalettePlace.h"

#include <system_error>

#include "files/FileReason.h"
#include "files/XdgFolders.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

// Anything by that name counts, also a dangling link or a file that turns out unreadable or
// damaged: it is reported as such, never silently passed over or replaced.
bool SomethingNamed(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::filesystem::path UserPalettePath() {
  const std::filesystem::path config = ConfigFolder();
  return config.empty() ? config : config / "pelluma" / PaletteFileName;
}

StartPalette ChooseStartPalette(int tubeLimit) {
  StartPalette start;
  const std::filesystem::path here = PaletteFileName;
  const std::filesystem::path user = UserPalettePath();
  if (SomethingNamed(here)) {
    auto read = ReadPaletteFile(here, tubeLimit, FollowLinks::No);
    if (read.Ok()) return {*read, here, FollowLinks::No, {}};
    start.Notice = Text(TextId::PaletteHereRefused, {Quoted(here), read.Error()}) + " ";
    if (user.empty()) {
      start.Notice += Text(TextId::PaletteDefaultUnsaved);
      return start;
    }
    start.Notice += Text(TextId::PaletteOwnInstead, {Quoted(user)});
  } else if (user.empty()) {
    return {std::nullopt, here, FollowLinks::No, {}};  // nowhere else to go
  }
  start.WritePath = user;
  if (!SomethingNamed(user)) return start;
  auto read = ReadPaletteFile(user, tubeLimit);
  if (read.Ok()) {
    start.Contents = *read;
    return start;
  }
  start.WritePath.clear();
  if (!start.Notice.empty()) start.Notice += " ";
  start.Notice += Text(TextId::PaletteUserRefused, {Quoted(user), read.Error()});
  return start;
}

}  // namespace pelluma
