// Replacing a file as a whole or not at all.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

#include "files/ReadOnlyFile.h"
#include "files/Status.h"

namespace pelluma {

// Writes a temporary file in the target's folder, flushes it to disk and renames it over the
// target, so that readers see the old contents or the new ones, never a part. The target is
// the file behind any links (see ResolveWriteTarget). The temporary file is removed on
// failure, and temporary files of earlier saves of the same file whose process is gone are
// cleared away first. With FollowLinks::No the name itself is replaced, and only when it is a
// regular file or missing: a link there is refused, never written through.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           FollowLinks links = FollowLinks::Yes);

}  // namespace pelluma
