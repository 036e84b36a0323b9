// The widest vector instructions the pixel kernels use: chosen once when the program starts,
// from what the processor has (AVX2, else the SSE2 every x86-64 has), unless the environment
// variable PELLUMA_VECTORS=sse2 holds them to the narrow ones. Every kernel gives the same
// pixels at either level; the tests compare them.
#pragma once
#include <atomic>

// Marks a function built for AVX2 alone, beside the baseline build of the rest; only called
// when the active level is AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELLUMA_AVX2 __attribute__((target("avx2")))
#define PELLUMA_HAVE_AVX2_BUILD 1
#else
#define PELLUMA_AVX2
#define PELLUMA_HAVE_AVX2_BUILD 0
#endif

namespace pelluma {

enum class VectorLevel : int { Sse2, Avx2 };

namespace detail {
extern std::atomic<int> activeVectorLevel;
}  // namespace detail

// The level the kernels use now.
inline VectorLevel ActiveVectorLevel() {
  return VectorLevel(detail::activeVectorLevel.load(std::memory_order_relaxed));
}

// The widest level the processor runs.
VectorLevel MachineVectorLevel();

// For the tests: the kernels use `level` from now on, at most the machine's (a level it does not
// have is not taken); gives the level that was active.
VectorLevel UseVectorLevel(VectorLevel level);

}  // namespace pelluma
