// Naming the temporary files of a save, and clearing away those of saves that were killed.
#include "files/TemporaryFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace pelluma {
namespace {

constexpr const char* Marker = ".tmp-";
// Room kept for "." + Marker + the two numbers (a 32-bit pid and serial, ten digits each) + "-".
constexpr std::size_t SuffixRoom = 1 + 5 + 10 + 1 + 10;

// Cuts a UTF-8 name to at most `bytes` bytes without splitting a character.
std::string CutName(const std::string& name, std::size_t bytes) {
  if (name.size() <= bytes) return name;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

bool AllDigits(const std::string& s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The pid of a name "PREFIX<pid>-<serial>", or -1 when the name is not of that shape.
long PidOf(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string::npos) return -1;
  const std::string pid = rest.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1))) return -1;
  const long value = std::stol(pid);
  return value > 0 && value <= INT_MAX ? value : -1;
}

bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// A film's folder of frames, emptied of its frames and removed; anything else in it keeps it.
bool RemoveFrameFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat info {};
    if (it->path().filename().string().starts_with(FrameFilePrefix) && ::lstat(it->path().c_str(), &info) == 0 &&
        S_ISREG(info.st_mode))
      ::unlink(it->path().c_str());
  }
  return ::rmdir(folder.c_str()) == 0;
}

}  // namespace

std::size_t LongestNameIn(const std::filesystem::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string TemporaryPrefix(const std::string& targetName, std::size_t longestName) {
  const std::size_t room = longestName > SuffixRoom ? longestName - SuffixRoom : 1;
  std::string prefix(1, '.');  // appended, not "." + ...: see Quoted in FileReason.h
  prefix += CutName(targetName, room);
  prefix += Marker;
  return prefix;
}

std::string TemporaryName(const std::string& targetName, std::size_t longestName, long pid, unsigned serial) {
  return TemporaryPrefix(targetName, longestName) + std::to_string(pid) + "-" + std::to_string(serial);
}

int RemoveStaleTemporaries(const std::filesystem::path& target, TemporaryKind kind) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = TemporaryPrefix(target.filename().string(), LongestNameIn(folder));
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = PidOf(name, prefix);
    if (pid < 0 || pid == ::getpid() || !ProcessIsGone(pid)) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || info.st_uid != ::geteuid()) continue;
    if (kind == TemporaryKind::File && S_ISREG(info.st_mode) && ::unlink(it->path().c_str()) == 0) ++removed;
    if (kind == TemporaryKind::FrameFolder && S_ISDIR(info.st_mode) && RemoveFrameFolder(it->path())) ++removed;
  }
  return removed;
}

}  // namespace pelluma
