// Linux calls the core uses that emscripten's C library lacks, given to every file of the web
// build (-include): renameat2 with RENAME_NOREPLACE, which the page's one thread can do as a
// check and a rename with nothing else in between; sched_getaffinity and CPU_COUNT's helper
// (declared by emscripten's sched.h, defined in LinuxCalls.cpp).
#pragma once
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags);
#ifdef __cplusplus
}
#endif
