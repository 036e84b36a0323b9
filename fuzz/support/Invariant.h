// A fuzzer's checks: a broken invariant says which, then stops the process the way libFuzzer
// reports a crash, so that the input is kept.
#pragma once
#include <cstdio>

namespace pelluma::fuzz {

[[noreturn]] inline void Broken(const char* invariant) {
  std::fflush(stdout);
  std::fprintf(stderr, "broken invariant: %s\n", invariant);
  __builtin_trap();
}

inline void Require(bool holds, const char* invariant = "the target's check (see its comment)") {
  if (!holds) Broken(invariant);
}

}  // namespace pelluma::fuzz
