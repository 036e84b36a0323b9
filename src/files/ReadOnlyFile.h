// Reading a regular file defensively: opened without blocking (a FIFO or a device never hangs
// the program), refused unless it is a regular file, and read into buffers no larger than what
// the file holds, whatever its contents claim.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "files/Status.h"

namespace pelluma {

// Whether a symbolic link as the last part of the name is followed, or refused as not a file.
enum class FollowLinks { Yes, No };

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path, FollowLinks links = FollowLinks::Yes);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  const Status& OpenStatus() const { return open_; }
  // Appends bytes until `into` holds `total` bytes or the file ends. The buffer grows with the
  // bytes that actually arrive, so a claim of more than the file holds costs nothing.
  Status ReadUpTo(std::vector<std::uint8_t>& into, std::size_t total);

 private:
  int fd_ = -1;
  std::size_t sizeAtOpen_ = 0;
  Status open_ = Status::Success();
};

}  // namespace pelluma
