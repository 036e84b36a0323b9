// Checks on where a film goes, before the long work starts, worded as plain sentences.
#pragma once
#include <filesystem>
#include <string>

namespace pelluma {

// The folder a new file or folder named `path` would be made in: empty when it exists and this
// process may make names in it, else the reason.
std::string CheckCanCreateBeside(const std::filesystem::path& path);

}  // namespace pelluma
