// POSIX file access for the document files: plain reads, and writes that replace a file
// only once the new contents are safely on disk.
#include "document/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace pelluma {
namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Resolves a link so that the file it names is replaced, not the link.
std::filesystem::path FileBehind(const std::filesystem::path& path) {
  // The error_code overloads report failure without throwing; if the link can't be resolved, the
  // path is used as it was given.
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    auto target = std::filesystem::canonical(path, ec);
    if (!ec) return target;
  }
  return path;
}

// Returns an open descriptor and its name in `temporary`, or -1 with the errno value in `error`.
// The name lies in the target's own folder because rename cannot move a file between file systems.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary, int& error) {
  // Shared by all threads, so two saves at once in this process get different numbers; the process
  // id in the name keeps processes apart.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(serial++));
    // O_EXCL makes open fail if the name exists, so a file already there is never opened or
    // overwritten.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
    // Only a taken name is worth another try, with the next serial number; other errors would just
    // repeat.
    if (error != EEXIST) break;
  }
  return -1;
}

// Returns 0 or the errno value. write may take less than it was offered: if 4096 of 10000 bytes go
// out, the loop goes on with the remaining 5904.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

// The fsync on the file covers its contents; the new name is an entry in the folder, which needs
// its own.
void SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; this only hastens it to the disk
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path target = FileBehind(path);
  if (!target.has_filename()) return "Cannot write " + Quoted(path) + ": the name has no file part.";
  std::filesystem::path temporary;
  int error = 0;
  const int fd = CreateTemporary(target, temporary, error);
  if (fd < 0) return "Cannot create a file beside " + Quoted(target) + ": " + Reason(error) + ".";

  // A replaced file keeps its permissions; a new one gets the usual ones (0666 less umask).
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  // Holds the first failure, and each later step but the close is skipped once it is set. The
  // fsync must precede the rename, or a crash could leave the new name on contents that never
  // reached the disk.
  std::string failure;
  if (const int e = WriteAll(fd, bytes); e != 0)
    failure = "Cannot write " + Quoted(target) + ": " + Reason(e) + ".";
  else if (::fsync(fd) != 0)
    failure = "Cannot write " + Quoted(target) + " to the disk: " + Reason(errno) + ".";
  // Closes whatever happened before, but its own error counts only if nothing failed earlier.
  if (::close(fd) != 0 && failure.empty())
    failure = "Cannot write " + Quoted(target) + ": " + Reason(errno) + ".";
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
    failure = "Cannot replace " + Quoted(target) + ": " + Reason(errno) + ".";
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return failure;
  }
  SyncFolder(target);
  return {};
}

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) openError_ = "The file cannot be opened: " + Reason(errno) + ".";
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

// `total` is the final size of `into`, not the number of bytes to add: with 8 bytes held and a
// total of 8200, up to 8192 are read.
std::string ReadOnlyFile::ReadUpTo(std::vector<std::uint8_t>& into, std::size_t total) {
  if (fd_ < 0) return openError_;
  while (into.size() < total) {
    const std::size_t had = into.size();
    into.resize(total);
    const ssize_t n = ::read(fd_, into.data() + had, total - had);
    if (n <= 0) {
      into.resize(had);
      // The end of the file is no failure: the caller sees it by `into` being shorter than
      // `total`.
      if (n == 0) break;
      if (errno == EINTR) continue;
      return "The file cannot be read: " + Reason(errno) + ".";
    }
    into.resize(had + static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace pelluma
