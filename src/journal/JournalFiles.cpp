// POSIX file work for the state folder: flock for ownership (it belongs to an open file, so a
// second open of the same journal, in this process or another, sees it taken).
#include "journal/JournalFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "files/FileReason.h"

namespace pelluma {
namespace {

constexpr const char* LivePrefix = "window-";
constexpr const char* JournalSuffix = ".journal";

// 0, or the error that stopped it.
int MakeFolder(const std::filesystem::path& folder) {
  // The full path is tried first, and parents are made only on ENOENT. With just /a present,
  // /a/b/c fails, the inner call makes /a/b, and the second mkdir below makes c. EEXIST counts as
  // done even if the name is a file or a link, so EnsureJournalFolder checks the type afterwards.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  // A path with no parent, or one that is its own parent such as the root, ends the recursion.
  if (errno != ENOENT || !folder.has_parent_path() || folder.parent_path() == folder) return errno;
  if (const int error = MakeFolder(folder.parent_path()); error != 0) return error;
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
  return errno;
}

std::string OctalMode(unsigned mode) {
  char text[8];
  // The mask drops the file type bits: a regular file's 0100664 is shown as 0664.
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

std::string DateTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::filesystem::path JournalFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::filesystem::path(state) / "pelluma";
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives /.local/state/pelluma.
  return std::filesystem::path(home && home[0] ? home : "/") / ".local" / "state" / "pelluma";
}

namespace {

// Of a folder or journal's status: whether this user alone may change it.
Status CheckPrivate(const struct stat& st, const std::string& what) {
  if (st.st_uid != ::geteuid())
    return Status::Failure(what + " belongs to another user (user number " + std::to_string(st.st_uid) +
                           "), so it is not trusted.");
  // Only write permission counts: mode 0755 passes, 0775 does not.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return Status::Failure(what + " can be changed by other users (its mode is " + OctalMode(st.st_mode) +
                           "), so it is not trusted.");
  return Status::Success();
}

}  // namespace

Status CheckJournalFolder(const std::filesystem::path& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return Status::Success();  // nothing there to trust or not
  // Since lstat looks at a link itself, a link to a folder is refused here as well.
  if (!S_ISDIR(st.st_mode)) return Status::Failure(Quoted(folder) + " is not a folder.");
  return CheckPrivate(st, "The recovery journals' folder " + Quoted(folder));
}

Status CheckJournalFile(int fd, const std::filesystem::path& path) {
  struct stat st {};
  // Asks about the open descriptor, not the path, so the verdict holds for the very file being
  // read even if its name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return Status::Failure("The recovery journal cannot be read: " + Reason(errno) + ".");
  return CheckPrivate(st, "The recovery journal " + Quoted(path));
}

Status EnsureJournalFolder(const std::filesystem::path& folder) {
  if (const int error = MakeFolder(folder); error != 0)
    return Status::Failure("Cannot create the folder " + Quoted(folder) + ": " + Reason(error) + ".");
  struct stat st {};
  // CheckJournalFolder lets a missing folder pass, so this test is what makes an absent one a
  // failure here.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Status::Failure(Quoted(folder) + " is not a folder.");
  return CheckJournalFolder(folder);
}

bool IsLiveJournalName(const std::string& fileName) {
  const std::string prefix = LivePrefix, suffix = JournalSuffix;
  // The size must exceed both parts together, so "window-.journal", with nothing between them, is
  // not a live name.
  return fileName.size() > prefix.size() + suffix.size() && fileName.starts_with(prefix) && fileName.ends_with(suffix);
}

std::filesystem::path NewJournalPath(const std::filesystem::path& folder) {
  // The process number separates running processes, the time separates later ones that get the
  // same number, and the serial separates calls that read the same clock value.
  static std::atomic<unsigned> serial{0};
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string name = std::string(LivePrefix) + std::to_string(::getpid()) + "-" + std::to_string(ns) + "-" +
                           std::to_string(serial++) + JournalSuffix;
  return folder / name;
}

std::filesystem::path JournalBeingMadePath(const std::filesystem::path& path) {
  // "window-1-2-0.journal" becomes ".window-1-2-0.journal.new", which IsLiveJournalName rejects,
  // so a half-made journal is not taken for a live one.
  std::string name(1, '.');
  name += path.filename().string();
  name += ".new";
  return path.parent_path() / name;
}

void SyncFolder(const std::filesystem::path& folder) {
  FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.IsOpen()) ::fsync(dir.Get());
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

// The caller takes over the descriptor and must close it; this handle is left empty, so its
// destructor closes nothing.
int FileHandle::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileHandle::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileHandle OpenLocked(const std::filesystem::path& path, bool forWriting) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below then
  // turns such a file away. From here on, each early return closes the descriptor through the
  // handle's destructor.
  FileHandle file(::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file.IsOpen()) return {};
  struct stat opened {};
  if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return {};
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return {};
  // The owner removes its journal while it still holds the lock; a lock won just after that
  // is a lock on a file that no longer has this name.
  struct stat named {};
  // Device and inode together identify a file, so both must match between the locked file and
  // whatever bears the name now.
  if (::lstat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) return {};
  return file;
}

Expected<std::filesystem::path> SetJournalAside(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  // The date is taken once, so the attempts differ only in their number: first DATE-TIME-NAME,
  // then DATE-TIME-1-NAME, up to 99. The new prefix also stops IsLiveJournalName from matching the
  // file.
  const std::string stem = "set-aside-" + DateTimeNow() + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string extra = attempt == 0 ? "" : std::to_string(attempt) + "-";
    const std::filesystem::path target = folder / (stem + extra + path.filename().string());
    // The kernel checks for the target and renames in one step, so no file made in between can be
    // overwritten. Only a taken name leads to another attempt; other errors end the loop.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno != EEXIST) return Status::Failure("Cannot move " + Quoted(path) + " aside: " + Reason(errno) + ".");
  }
  return Status::Failure("Cannot move " + Quoted(path) + " aside: every dated name is taken.");
}

}  // namespace pelluma
