// POSIX reads for the program's files.
#include "files/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/FileReason.h"

namespace pelluma {
namespace {

// How far past the size seen at opening a buffer may grow in one step (a file may grow).
constexpr std::size_t ReadStep = 64 * 1024;

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path, FollowLinks links) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int noFollow = links == FollowLinks::No ? O_NOFOLLOW : 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
  if (fd_ < 0) {
    if (errno == ELOOP && links == FollowLinks::No)
      open_ = Status::Failure("The file cannot be opened: it is a symbolic link, which is not followed here.");
    else
      open_ = Status::Failure("The file cannot be opened: " + Reason(errno) + ".");
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    open_ = Status::Failure("The file cannot be opened: " + Reason(errno) + ".");
  } else if (!S_ISREG(info.st_mode)) {
    open_ = Status::Failure("The file cannot be opened: it is " + KindOfFile(info.st_mode) + ", not a regular file.");
  } else {
    sizeAtOpen_ = static_cast<std::size_t>(info.st_size);
    return;
  }
  ::close(fd_);
  fd_ = -1;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status ReadOnlyFile::ReadUpTo(std::vector<std::uint8_t>& into, std::size_t total) {
  if (fd_ < 0) return open_;
  while (into.size() < total) {
    const std::size_t had = into.size();
    into.resize(std::min(total, std::max(sizeAtOpen_, had + ReadStep)));
    const ssize_t n = ::read(fd_, into.data() + had, into.size() - had);
    if (n <= 0) {
      into.resize(had);
      if (n == 0) break;
      if (errno == EINTR) continue;
      return Status::Failure("The file cannot be read: " + Reason(errno) + ".");
    }
    into.resize(had + static_cast<std::size_t>(n));
  }
  return Status::Success();
}

}  // namespace pelluma
