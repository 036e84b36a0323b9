// The widest vector instructions the pixel kernels use: chosen once when the program starts,
// from what the processor has (AVX-512 with its byte, word and 256-bit forms, else AVX2, else
// the SSE2 every x86-64 has), unless the environment variable PELLUMA_VECTORS=sse2 or =avx2
// holds them to narrower ones. Every kernel gives the same pixels at every level; the tests
// compare them. A kernel without a form of its own for a level uses the widest one below it.
#pragma once
#include <atomic>

// Marks a function built for AVX2 alone, beside the baseline build of the rest; only called
// when the active level is AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELLUMA_AVX2 __attribute__((target("avx2")))
#define PELLUMA_AVX512 __attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512dq")))
#define PELLUMA_HAVE_AVX2_BUILD 1
#else
#define PELLUMA_AVX2
#define PELLUMA_AVX512
#define PELLUMA_HAVE_AVX2_BUILD 0
#endif

namespace pelluma {

enum class VectorLevel : int { Sse2, Avx2, Avx512 };

namespace detail {
extern std::atomic<int> activeVectorLevel;
}  // namespace detail

// The level the kernels use now.
inline VectorLevel ActiveVectorLevel() {
  return VectorLevel(detail::activeVectorLevel.load(std::memory_order_relaxed));
}

// The widest level the processor runs.
VectorLevel MachineVectorLevel();

// Whether the kernels use `level` or a wider one now.
inline bool VectorsReach(VectorLevel level) { return int(ActiveVectorLevel()) >= int(level); }

// For the tests: the kernels use `level` from now on, at most the machine's (a level it does not
// have is not taken); gives the level that was active.
VectorLevel UseVectorLevel(VectorLevel level);

}  // namespace pelluma
