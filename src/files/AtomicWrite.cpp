// POSIX writes that replace a file only once the new contents are safely on disk.
#include "files/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "files/FileReason.h"
#include "files/TemporaryFiles.h"
#include "files/WriteAll.h"
#include "files/WriteTarget.h"

namespace pelluma {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary, int& error) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path folder = FolderOf(target);
  const std::size_t longestName = LongestNameIn(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / TemporaryName(target.filename().string(), longestName, ::getpid(), serial++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) break;
  }
  return -1;
}

void SyncFolder(const std::filesystem::path& file) {
  const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; this only hastens it to the disk
  ::fsync(fd);
  ::close(fd);
}

std::string CannotCreate(const std::filesystem::path& path, const std::filesystem::path& target, int error) {
  if (path == target) return "Cannot create a file beside " + Quoted(target) + ": " + Reason(error) + ".";
  return "The link " + Quoted(path) + " leads to " + Quoted(target) + ", which cannot be created: " + Reason(error) +
         ".";
}

// The name itself, never what a link there leads to: a rename replaces the name, not a link's target.
Expected<std::filesystem::path> NameItself(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return path;
    return Status::Failure("Cannot write " + Quoted(path) + ": " + Reason(errno) + ".");
  }
  if (!S_ISREG(info.st_mode))
    return Status::Failure("Cannot write " + Quoted(path) + ": it is " + KindOfFile(info.st_mode) +
                           ", not a regular file.");
  return path;
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FollowLinks links) {
  if (!path.has_filename()) return Status::Failure("Cannot write " + Quoted(path) + ": the name has no file part.");
  const Expected<std::filesystem::path> resolved =
      links == FollowLinks::Yes ? ResolveWriteTarget(path) : NameItself(path);
  if (!resolved) return resolved.AsStatus();
  const std::filesystem::path& target = *resolved;
  RemoveStaleTemporaries(target);

  std::filesystem::path temporary;
  int error = 0;
  const int fd = CreateTemporary(target, temporary, error);
  if (fd < 0) return Status::Failure(CannotCreate(path, target, error));

  // A replaced file keeps its permissions; a new one gets the usual ones (0666 less umask).
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  std::string failure;
  if (const int e = WriteAll(fd, bytes); e != 0)
    failure = "Cannot write " + Quoted(target) + ": " + Reason(e) + ".";
  else if (::fsync(fd) != 0)
    failure = "Cannot write " + Quoted(target) + " to the disk: " + Reason(errno) + ".";
  if (::close(fd) != 0 && failure.empty()) failure = "Cannot write " + Quoted(target) + ": " + Reason(errno) + ".";
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
    failure = "Cannot replace " + Quoted(target) + ": " + Reason(errno) + ".";
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return Status::Failure(failure);
  }
  SyncFolder(target);
  return Status::Success();
}

}  // namespace pelluma
