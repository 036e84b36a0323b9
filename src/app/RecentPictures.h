// The File menu's recent pictures: the last eight opened or saved, newest first, kept in
// $XDG_CONFIG_HOME/pelluma/recent-pictures as one absolute path a line and replaced atomically.
// The list is read afresh before each change, so windows running side by side share it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "files/Status.h"

namespace pelluma {

class RecentPictures {
 public:
  static constexpr std::size_t Most = 8;

  // The user's list; a list with no file (no config folder) keeps nothing.
  explicit RecentPictures(std::filesystem::path file = DefaultFile());
  static std::filesystem::path DefaultFile();

  // The list as the file holds it now: a missing or unreadable file is an empty list, and lines
  // that are not absolute paths are passed over.
  std::vector<std::string> Paths() const;
  // `path` first, an older mention of it dropped, the ninth gone.
  Status Add(const std::string& path);
  Status Clear();

 private:
  Status Write(const std::vector<std::string>& paths) const;
  std::filesystem::path file_;
};

}  // namespace pelluma
