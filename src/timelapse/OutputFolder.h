// Checks on where a film goes, before the long work starts, worded as plain sentences.
#pragma once
#include <filesystem>

#include "files/Status.h"

namespace pelluma {

// The folder a new file or folder named `path` would be made in: a success when it exists and
// this process may make names in it.
Status CheckCanCreateBeside(const std::filesystem::path& path);

}  // namespace pelluma
