/*
 * Settles which vector level the pixel kernels run at: the processor is probed during static
 * initialisation, the environment may narrow the result, and UseVectorLevel can replace it later.
 */
#include "surface/VectorLevel.h"

#include <cstdlib>
#include <cstring>

namespace pelluma {
namespace {

VectorLevel LevelAtStart() {
  const char* asked = std::getenv("PELLUMA_VECTORS");
  const VectorLevel machine = MachineVectorLevel();
  if (asked && std::strcmp(asked, "sse2") == 0) return VectorLevel::Sse2;
  // Taken only when it narrows: on an SSE2 machine the wish for avx2 falls through to `machine`.
  if (asked && std::strcmp(asked, "avx2") == 0 && machine == VectorLevel::Avx512) return VectorLevel::Avx2;
  return machine;
}

}  // namespace

namespace detail {
std::atomic<int> activeVectorLevel{int(LevelAtStart())};
}  // namespace detail

VectorLevel MachineVectorLevel() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Asked directly rather than through an ifunc resolver, which runs before the sanitizers'
  // run-time is ready.
  __builtin_cpu_init();
  // All five are needed, since PELLUMA_AVX512 builds its functions for all five together.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq"))
    return VectorLevel::Avx512;
  if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
#endif
  return VectorLevel::Sse2;
}

VectorLevel UseVectorLevel(VectorLevel level) {
  const VectorLevel was = ActiveVectorLevel();
  if (int(level) <= int(MachineVectorLevel())) detail::activeVectorLevel.store(int(level), std::memory_order_relaxed);
  return was;
}

}  // namespace pelluma
