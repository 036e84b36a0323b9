/*
 * Checks that the folder a new path would go in exists and can be written in, without creating
 * anything.
 */
#include "timelapse/OutputFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/FileReason.h"

namespace pelluma {

Status CheckCanCreateBeside(const std::filesystem::path& path) {
  // A bare name such as "film.webp" has no parent path, so the current folder is checked.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return Status::Failure("The folder " + Quoted(folder) + " does not exist.");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Status::Failure("Cannot write in the folder " + Quoted(folder) + ": " + Reason(errno) + ".");
  return Status::Success();
}

}  // namespace pelluma
