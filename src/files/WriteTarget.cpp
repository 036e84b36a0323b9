// Following links and checking the file a save is about to replace.
#include "files/WriteTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/FileReason.h"

namespace pelluma {
namespace {

// As many links as the kernel follows before it says ELOOP.
constexpr int LinkHopLimit = 40;

// Whether the permission bits that apply to this user allow writing; the superuser's
// exemption is deliberately ignored, as an editor marks such a file read-only for everyone.
bool PermissionAllowsWriting(const struct stat& info) {
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
  const int groups = ::getgroups(0, nullptr);
  std::vector<gid_t> list(static_cast<std::size_t>(groups > 0 ? groups : 0));
  if (groups > 0 && ::getgroups(groups, list.data()) == groups)
    for (gid_t g : list)
      if (g == info.st_gid) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

Status CheckExisting(const std::filesystem::path& target, const struct stat& info) {
  if (!S_ISREG(info.st_mode))
    return Status::Failure("Cannot replace " + Quoted(target) + ": it is " + KindOfFile(info.st_mode) +
                           ", not a regular file.");
  if (!PermissionAllowsWriting(info))
    return Status::Failure("Cannot replace " + Quoted(target) +
                           ": the file is write-protected (its permissions do not allow writing).");
  return Status::Success();
}

}  // namespace

Expected<std::filesystem::path> ResolveWriteTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop <= LinkHopLimit; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return current;  // a new file, or the missing end of a dangling link
      return Status::Failure("Cannot write " + Quoted(path) + ": " + Reason(errno) + ".");
    }
    if (!S_ISLNK(info.st_mode)) {
      if (Status s = CheckExisting(current, info); !s.Ok()) return s;
      return current;
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
    if (ec) return Status::Failure("Cannot follow the link " + Quoted(current) + ": " + ec.message() + ".");
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return Status::Failure("Cannot write " + Quoted(path) + ": its symbolic links lead round in a loop (" +
                         Reason(ELOOP) + ").");
}

}  // namespace pelluma
