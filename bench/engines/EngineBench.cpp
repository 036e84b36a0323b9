// Engine calls and painted pixels per second for the four brush engines on the client area.
// A short smoke run: engine_bench --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "engines/SegmentEngines.h"
#include "painting/DiscTable.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"
#include "surface/PixelArray.h"

namespace pelluma {
namespace {

constexpr int StripTop = WindowStripTop;

const DiscTable& Table() {
  static const DiscTable table;
  return table;
}

// Counts the pixels one call writes: the visits that fall inside the client area above the strip.
struct CountingRuns {
  long pixels = 0;
  void Column(int x, int yFrom, int yTo) {
    if (x < 0 || x >= ClientWidth) return;
    const int first = yFrom < 0 ? 0 : yFrom, last = yTo < StripTop - 1 ? yTo : StripTop - 1;
    if (first <= last) pixels += last - first + 1;
  }
  void Row(int xFrom, int xTo, int y) {
    if (y < 0 || y >= ClientHeight) return;
    const int first = xFrom < 0 ? 0 : xFrom, last = xTo < ClientWidth - 1 ? xTo : ClientWidth - 1;
    if (first <= last) pixels += last - first + 1;
  }
};

// One step of a stroke going right and a little down, with the step before it alike: short steps
// move half a diameter, long ones twice the diameter.
struct BenchStep {
  StepPoints points;
  std::int16_t size;
};

BenchStep MakeStep(int size, bool longStep) {
  const int dx = longStep ? 2 * size + 20 : size / 2 + 1, dy = longStep ? size / 3 : size / 4;
  const int x1 = 250, y1 = 200;
  return {{x1 + dx, y1 + dy, x1, y1, x1 - dx, y1 - dy, x1 - 2 * dx, y1 - 2 * dy}, std::int16_t(size)};
}

long PixelsPerCall(const BenchStep& s) {
  CountingRuns runs;
  std::int16_t size = s.size;
  const DiscRow& row = Table()[(s.size - 1) / 2];
  if (s.size % 2 == 1) {
    OddSegmentEngine(runs, s.points, size, StripTop, row);
  } else {
    EvenSegmentEngine(runs, s.points, size, StripTop, row);
  }
  return runs.pixels;
}

template <bool Mixing>
void BM_SegmentEngine(benchmark::State& state) {
  const BenchStep s = MakeStep(int(state.range(0)), state.range(1) != 0);
  PixelArray pixels(ClientWidth, ClientHeight);
  DrawingSurface surface(pixels);
  const DiscRow row = Table()[(s.size - 1) / 2];
  const bool odd = s.size % 2 == 1;
  for (auto _ : state) {
    // The dispatcher's part of every call: a fresh Size.
    std::int16_t size = s.size;
    EngineResult result;
    if constexpr (Mixing) {
      const MixPaint paint{8, 30, 60, 200};
      result = odd ? MixingSegmentOdd(surface, s.points, size, paint, StripTop, row)
                   : MixingSegmentEven(surface, s.points, size, paint, StripTop, row);
    } else {
      const Colour paint = PaletteRgb(30, 60, 200);
      result = odd ? OpaqueSegmentOdd(surface, s.points, size, paint, StripTop, row)
                   : OpaqueSegmentEven(surface, s.points, size, paint, StripTop, row);
    }
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(pixels.Row(0));
  }
  const double calls = double(state.iterations());
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
  state.counters["pixels"] = benchmark::Counter(calls * double(PixelsPerCall(s)), benchmark::Counter::kIsRate);
  state.counters["pixels_per_call"] = double(PixelsPerCall(s));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "long"});
  for (const int size : {3, 17, 98, 253})
    for (const int longStep : {0, 1}) b->Args({size, longStep});
}

BENCHMARK(BM_SegmentEngine<false>)->Name("OpaqueSegment")->Apply(Sizes);
BENCHMARK(BM_SegmentEngine<true>)->Name("MixingSegment")->Apply(Sizes);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
