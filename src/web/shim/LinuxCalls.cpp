#include "LinuxCalls.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <unistd.h>

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  if ((flags & RENAME_NOREPLACE) && ::faccessat(newdirfd, newpath, F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(olddirfd, oldpath, newdirfd, newpath);
}

// The page has no affinity to ask about: the caller falls back to the processor count.
extern "C" int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
  errno = ENOSYS;
  return -1;
}

extern "C" int __sched_cpucount(size_t size, const cpu_set_t* set) {
  int count = 0;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(set);
  for (size_t i = 0; i < size; ++i) count += __builtin_popcount(bytes[i]);
  return count;
}
