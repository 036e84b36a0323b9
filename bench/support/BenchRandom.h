// The benchmarks' fixed random numbers, so that every run paints the same pictures.
#pragma once
#include <cstdint>

namespace pelluma {

struct BenchRandom {
  std::uint64_t state;
  explicit BenchRandom(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 7) {}
  int In(int lo, int hi) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return lo + int((state >> 33) % std::uint64_t(hi - lo + 1));
  }
};

}  // namespace pelluma
