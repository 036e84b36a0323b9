// Where a save really writes: the file behind any chain of symbolic links, checked to be a
// file that the program may replace.
#pragma once
#include <filesystem>

#include "files/Status.h"

namespace pelluma {

// The path to replace or create. A link is followed to the file it names, so the link stays a
// link; a dangling link leads to the file it would name (made if its folder exists). Refused:
// a loop of links, anything that exists and is not a regular file, and a file whose permission
// bits do not let its user write it in place (mode 0444 and the like), even though the folder
// would let a rename replace it.
Expected<std::filesystem::path> ResolveWriteTarget(const std::filesystem::path& path);

}  // namespace pelluma
