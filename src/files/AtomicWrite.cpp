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

// A bare name such as "film.qfo" has an empty parent path, which cannot be opened as a folder, so
// "." stands in for it.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

// Returns an open descriptor, or -1 with the last errno in `error`. The process id and the shared
// atomic counter keep names apart between processes and between threads of one process.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary, int& error) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path folder = FolderOf(target);
  const std::size_t longestName = LongestNameIn(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / TemporaryName(target.filename().string(), longestName, ::getpid(), serial++);
    // O_EXCL makes the call fail on a name that exists, even a dangling link, so no file already
    // there is opened. The folder is the target's own because rename works only within one file
    // system.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    error = errno;
    // Only a taken name is worth another try with the next serial number; other errors end the
    // loop.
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
    // A missing name is fine: the rename will create it.
    if (errno == ENOENT) return path;
    return Status::Failure("Cannot write " + Quoted(path) + ": " + Reason(errno) + ".");
  }
  if (!S_ISREG(info.st_mode))
    return Status::Failure("Cannot write " + Quoted(path) + ": it is " + KindOfFile(info.st_mode) +
                           ", not a regular file.");
  return path;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

// Can be called repeatedly, since both members are reset. `target_` stays, so messages built
// afterwards can still name the file.
void AtomicFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

Status AtomicFileWriter::Open(const std::filesystem::path& path, FollowLinks links) {
  Discard();
  if (!path.has_filename()) return Status::Failure("Cannot write " + Quoted(path) + ": the name has no file part.");
  const Expected<std::filesystem::path> resolved =
      links == FollowLinks::Yes ? ResolveWriteTarget(path) : NameItself(path);
  if (!resolved.Ok()) return resolved.AsStatus();
  target_ = *resolved;
  RemoveStaleTemporaries(target_);
  int error = 0;
  fd_ = CreateTemporary(target_, temporary_, error);
  if (fd_ < 0) {
    // CreateTemporary leaves the last name it tried in `temporary_`. After EEXIST that file
    // belongs to someone else, and Discard would unlink it if the name were kept.
    temporary_.clear();
    return Status::Failure(CannotCreate(path, target_, error));
  }
  // A replaced file keeps its permissions; a new one gets the usual ones (0666 less umask).
  struct stat old {};
  // fchmod is not subject to the umask, so the old mode bits arrive unchanged, whereas the mode
  // given to open is reduced by it.
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
  size_ = 0;
  return Status::Success();
}

Status AtomicFileWriter::Append(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return Status::Failure("Cannot write " + Quoted(target_) + ": it is not open.");
  if (const int e = WriteAll(fd_, bytes); e != 0) {
    // Discarding closes the writer, so later Append, WriteAt and Commit calls fail as not open
    // instead of completing a file with a gap.
    Discard();
    return Status::Failure("Cannot write " + Quoted(target_) + ": " + Reason(e) + ".");
  }
  size_ += bytes.size();
  return Status::Success();
}

// pwrite leaves the descriptor's offset alone, so a following Append still continues at the end,
// and `size_` does not change.
Status AtomicFileWriter::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return Status::Failure("Cannot write " + Quoted(target_) + ": it is not open.");
  if (::pwrite(fd_, bytes.data(), bytes.size(), off_t(offset)) != ssize_t(bytes.size())) {
    const int e = errno;
    Discard();
    return Status::Failure("Cannot write " + Quoted(target_) + ": " + Reason(e) + ".");
  }
  return Status::Success();
}

Status AtomicFileWriter::Commit() {
  if (fd_ < 0) return Status::Failure("Cannot write " + Quoted(target_) + ": it is not open.");
  std::string failure;
  // The flush must come before the rename: otherwise a crash could leave the target's name on
  // contents that had not reached the disk.
  if (::fsync(fd_) != 0) failure = "Cannot write " + Quoted(target_) + " to the disk: " + Reason(errno) + ".";
  if (::close(fd_) != 0 && failure.empty()) failure = "Cannot write " + Quoted(target_) + ": " + Reason(errno) + ".";
  // The descriptor is given up even when close failed; resetting it here keeps Discard from
  // closing a number that may by then belong to another file.
  fd_ = -1;
  if (failure.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
    failure = "Cannot replace " + Quoted(target_) + ": " + Reason(errno) + ".";
  if (!failure.empty()) {
    Discard();
    return Status::Failure(failure);
  }
  // The temporary name is gone after the rename; forgetting it keeps the destructor from unlinking
  // whatever might take that name later.
  temporary_.clear();
  SyncFolder(target_);
  return Status::Success();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FollowLinks links) {
  AtomicFileWriter file;
  // On an early return the writer's destructor removes the temporary file.
  if (Status opened = file.Open(path, links); !opened.Ok()) return opened;
  if (Status written = file.Append(bytes); !written.Ok()) return written;
  return file.Commit();
}

}  // namespace pelluma
