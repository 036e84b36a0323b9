/*
 * Passes write(2) a shrinking span of the bytes still unwritten; an empty one returns 0 without a
 * call.
 */
#include "files/WriteAll.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pelluma {

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // After 3 of 10 bytes, 7 remain.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace pelluma
