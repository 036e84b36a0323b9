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

// The same for a file written piece by piece (a film too big to hold): the pieces go into the
// temporary file, which takes the target's name only at Commit; until then, and after any
// failure, nothing is under that name, and the temporary file goes with the writer.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  Status Open(const std::filesystem::path& path, FollowLinks links = FollowLinks::Yes);
  Status Append(std::span<const std::uint8_t> bytes);
  // Over bytes already appended (a header's size field, once the size is known).
  Status WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  Status Commit();
  std::uint64_t Size() const { return size_; }

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace pelluma
