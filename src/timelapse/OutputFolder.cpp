#include "timelapse/OutputFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelluma {

std::string CheckCanCreateBeside(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" does not exist";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write in \"" + folder.string() + "\": " + std::strerror(errno);
  return {};
}

}  // namespace pelluma
