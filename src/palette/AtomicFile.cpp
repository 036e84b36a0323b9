/*
 * Writes the bytes to a uniquely named hidden file beside the target and renames it over the
 * target only once they are flushed, so a failure before the rename leaves the old file as it was.
 */
#include "palette/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pelluma {

bool WriteFileAtomically(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, std::string& error) {
  // The temporary file must share the target's folder, because rename cannot cross file systems.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // For failures while fd is still open; err is taken by value because close and unlink may change
  // errno.
  auto fail = [&](int err) {
    error = std::strerror(err);
    ::close(fd);
    ::unlink(name.data());
    return false;
  };
  std::size_t done = 0;
  // write may take only part of the bytes, so each round goes on from done.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += std::size_t(n);
  }
  // Keep the permissions a new file would get; mkstemp makes it private to the owner.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  return true;
}

}  // namespace pelluma
