// How many cores the process may keep busy: those it may run on (its CPU affinity), fewer under
// a cgroup's CPU quota.
#pragma once
#include <optional>
#include <string_view>

namespace pelluma {

// The cores in the process's affinity mask, at most the whole cores' worth of the CPU quota of
// its cgroup and of the cgroups above it (cgroup v2 cpu.max); at least 1.
int UsableCores();

// The usable cores less those the machine's other runnable threads hold right now (the running
// count of /proc/loadavg against the online processors), at least 1; the usable cores where
// that cannot be read. Read at most every millisecond; calls in between get the last count.
int FreeCores();
// The same from a /proc/loadavg text, the online processors and the usable cores.
int FreeCoresOf(std::string_view loadavg, int online, int usable);

// The cores' worth of a cgroup v2 cpu.max text ("max 100000", "150000 100000"): the quota
// over the period, rounded up; nothing when there is no limit or the text is not understood.
std::optional<int> CoresOfCpuMax(std::string_view text);

}  // namespace pelluma
