// The desktop's list of recently used files, $XDG_DATA_HOME/recently-used.xbel (the XBEL
// bookmark file that file choosers and docks read): a file used is added, or moved up when it
// is there already, and the list is replaced atomically. Other programs' entries are kept.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/Status.h"

namespace pelluma {

struct RecentlyUsedEntry {
  std::filesystem::path file;  // absolute
  std::string mimeType;
  std::string application;  // the name desktops group entries by
  std::string exec;         // how to open it again, "%u" standing for the file's URI
  std::time_t when = 0;
};

// The file's "file://" URI, its bytes percent-encoded where a URI needs it.
std::string FileUri(const std::filesystem::path& file);

// The list's text with `entry` added, or moved to the end with its times renewed; `existing` is
// the list as read, empty when there is none. Fails on a list it does not understand.
Expected<std::string> WithRecentlyUsed(std::string_view existing, const RecentlyUsedEntry& entry);

// Adds `entry` to the list in `folder` (by default the user's data folder).
Status AddToRecentlyUsed(const RecentlyUsedEntry& entry, std::filesystem::path folder = {});

}  // namespace pelluma
