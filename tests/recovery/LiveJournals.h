// The live journals of the state folder (XDG_STATE_HOME/pelluma), owned or not.
#pragma once
#include <filesystem>
#include <vector>

#include "journal/JournalFiles.h"

namespace pelluma::test {

inline std::vector<std::filesystem::path> LiveJournals() {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(JournalFolder(), ec))
    if (IsLiveJournalName(entry.path().filename().string())) found.push_back(entry.path());
  return found;
}

}  // namespace pelluma::test
