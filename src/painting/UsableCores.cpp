#include "painting/UsableCores.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace pelluma {
namespace {

int AffinityCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process's cgroup v2 path, from the "0::" line of /proc/self/cgroup.
std::string CgroupPath() {
  std::istringstream lines(FileText("/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("0::", 0) == 0) return line.substr(3);
  return {};
}

// The tightest quota of the process's cgroup and its ancestors.
std::optional<int> QuotaCores() {
  std::string path = CgroupPath();
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::optional<int> cores;
  for (;;) {
    if (const std::optional<int> here = CoresOfCpuMax(FileText("/sys/fs/cgroup" + path + "/cpu.max")))
      cores = cores ? std::min(*cores, *here) : *here;
    if (path == "/" || path.empty()) break;
    path.erase(std::max<std::size_t>(1, path.find_last_of('/')));
  }
  return cores;
}

}  // namespace

std::optional<int> CoresOfCpuMax(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view quotaText = text.substr(0, space);
  std::string_view periodText = text.substr(space + 1);
  while (!periodText.empty() && (periodText.back() == '\n' || periodText.back() == ' ')) periodText.remove_suffix(1);
  long long quota = 0, period = 0;
  const auto whole = [](std::string_view s, long long& v) {
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    return error == std::errc{} && end == s.data() + s.size() && v > 0;
  };
  if (quotaText == "max" || !whole(quotaText, quota) || !whole(periodText, period)) return std::nullopt;
  return int(std::clamp<long long>((quota + period - 1) / period, 1, 1 << 16));
}

int FreeCoresOf(std::string_view loadavg, int online, int usable) {
  // "0.50 0.40 0.30 3/250 12345": the fourth field is running/all, the running ones counting
  // the thread that reads.
  std::size_t from = 0;
  for (int field = 0; field < 3; ++field) {
    const std::size_t space = loadavg.find(' ', from);
    if (space == std::string_view::npos) return usable;
    from = space + 1;
  }
  const std::string_view rest = loadavg.substr(from);
  long running = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), running);
  if (error != std::errc{} || end == rest.data() + rest.size() || *end != '/' || running < 1) return usable;
  return int(std::clamp<long>(online - (running - 1), 1, usable));
}

int FreeCores() {
  // Read again only after a while: reading the file takes some ten microseconds, and a window
  // repainting in a burst asks many times a millisecond. (Beside threads that have just started
  // spinning, a count ten milliseconds old told the replay the cores were free.)
  constexpr std::int64_t ReadEvery = std::chrono::nanoseconds(std::chrono::milliseconds(1)).count();
  static std::atomic<std::int64_t> readAt{0};
  static std::atomic<int> lastRead{0};
  const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
  const int last = lastRead.load(std::memory_order_relaxed);
  if (last > 0 && now - readAt.load(std::memory_order_relaxed) < ReadEvery) return last;
  const int usable = UsableCores();
  static const long online = sysconf(_SC_NPROCESSORS_ONLN);
  char text[128] = {};
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (!file) return usable;
  const std::size_t read = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  const int free = FreeCoresOf(std::string_view(text, read), online > 0 ? int(online) : usable, usable);
  lastRead.store(free, std::memory_order_relaxed);
  readAt.store(now, std::memory_order_relaxed);
  return free;
}

int UsableCores() {
  // Read once: the affinity and the quota are the process's own and rarely change while it runs.
  static const int cores = [] {
    const int affinity = AffinityCores();
    const std::optional<int> quota = QuotaCores();
    return quota ? std::min(affinity, *quota) : affinity;
  }();
  return cores;
}

}  // namespace pelluma
