// The engines on a band of rows against the whole canvas: the serial replay of the picture
// kinds into the full pixel array, and into every band of 34 rows in turn (a DrawingSurface over
// PixelArray::Band, as each band of the banded replay paints), reported per replay. What a band
// pays for the steps whose lines lie mostly outside its rows is what the engines skip.
// A short smoke run: engine_bench --benchmark_filter=Bands --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "support/BenchStrokes.h"
#include "support/PictureKinds.h"

namespace pelluma {
namespace {

constexpr int BandRows = 34;

const DiscTable& Discs() {
  static const DiscTable discs;
  return discs;
}

const std::vector<BenchStroke>& Kind(int kind) {
  static const std::vector<BenchStroke> kinds[] = {StraightStrokes(false, 253, 16), StraightStrokes(true, 253, 16),
                                                   MixedStrokes(), DragStrokes(), RandomWalkStrokes(16)};
  return kinds[kind];
}

void Replay(const PictureDocument& picture, PixelArray& pixels) {
  DrawingSurface surface(pixels);
  PictureReplay replay({surface, Discs(), BenchStripTop});
  replay.ReplayPicture(picture);
}

// bands 0: the whole canvas at once; 1: every band of BandRows rows above the strip, one after
// the other. ms_per_replay is the time of one replay: of the canvas, or of one band.
void BM_EngineBands(benchmark::State& state) {
  const PictureDocument picture = RecordStrokes(Kind(int(state.range(0))));
  const bool banded = state.range(1) != 0;
  const PixelArray white(BenchWidth, BenchHeight);
  PixelArray pixels = white;
  double seconds = 0, replays = 0;
  for (auto _ : state) {
    pixels = white;
    const auto t0 = std::chrono::steady_clock::now();
    if (banded) {
      for (int top = 0; top < BenchStripTop; top += BandRows, ++replays) {
        PixelArray band = PixelArray::Band(pixels, top, top + BandRows);
        Replay(picture, band);
      }
    } else {
      Replay(picture, pixels), ++replays;
    }
    benchmark::DoNotOptimize(pixels.Row(0));
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    seconds += t;
    state.SetIterationTime(t);
  }
  state.counters["ms_per_replay"] = 1e3 * seconds / replays;
}
// kind: 0 opaque 253 px in 16-px steps, 1 watery ones, 2 mixed, 3 drags, 4 the first 16
// records of the record-limit picture.
BENCHMARK(BM_EngineBands)
    ->ArgNames({"kind", "bands"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma
