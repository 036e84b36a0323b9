// The picture kinds replay is measured on, each against Qt's raster painter drawing the same
// strokes (round caps and joins, no antialiasing): straight opaque and watery strokes of 3,
// 33, 99 and 253 pixels in 1-, 4- and 16-pixel steps; a mixed picture with most points off
// the window; strokes like a person's drags; the worst live step; and the random walks of a
// picture at the record limit. Every replay kind reports serial and banded (all cores) time
// over QPainter's time for the same strokes, measured in the same iteration.
// A short smoke run: painting_bench --benchmark_filter=Kind --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "painting/PaintStep.h"
#include "painting/PictureReplay.h"
#include "painting/TiledReplay.h"
#include "support/BenchRandom.h"
#include "support/BenchStrokes.h"
#include "support/PictureKinds.h"

namespace pelluma {
namespace {

constexpr int Width = BenchWidth, Height = BenchHeight;
constexpr std::int16_t StripTop = BenchStripTop;
using Stroke = BenchStroke;

const DiscTable& Discs() {
  static const DiscTable discs;
  return discs;
}

// Both replays paint the canvas rows only, as the window, render and thumbnail do (the strip is
// drawn over the rows below), and as QPainter is clipped.
void SerialReplay(const PictureDocument& picture, PixelArray& pixels) {
  PixelArray canvas = PixelArray::Band(pixels, 0, StripTop);
  DrawingSurface surface(canvas);
  PictureReplay replay({surface, Discs(), StripTop});
  replay.ReplayPicture(picture);
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Serial replay (the iteration time), tiled replay and QPainter on the same strokes.
// threads: the threads the banded replay may use, as `pelluma-cli render --threads N` gives
// it, 0 for the usable cores; it chooses its bands itself (the "bands" counter: their mean),
// fewer for little painting. exactBands: exactly this many bands instead, whatever the machine.
void ReplayKind(benchmark::State& state, const std::vector<Stroke>& strokes, bool serial = true, bool qpainter = true,
                int threads = 0, int exactBands = 0) {
  ChooseReplayThreads(threads);
  ReplayControl control;
  control.threads = exactBands;
  control.canvasRowsOnly = true;
  const PictureDocument picture = RecordStrokes(strokes);
  const PixelArray white(Width, Height);
  PixelArray pixels = white;
  double serialTime = 0, bandedTime = 0, qtTime = 0, bands = 0, partly = 0, pieces = 0;
#ifdef PELLUMA_BENCH_WITH_QT
  QImage image(Width, Height, QImage::Format_RGB32);
#endif
  for (auto _ : state) {
    double t = 0;
    if (serial) {
      pixels = white;
      const auto t0 = Clock::now();
      SerialReplay(picture, pixels);
      benchmark::DoNotOptimize(pixels.Row(0));
      serialTime += t = Seconds(t0);
    }
    pixels = white;
    const auto t1 = Clock::now();
    const ReplayEnd end = ReplayInTiles(pixels, Discs(), StripTop, picture, false, {}, control);
    bands += end.tiles, partly += double(end.partlyReplayed) / end.tiles, pieces += end.pieces;
    benchmark::DoNotOptimize(pixels.Row(0));
    bandedTime += Seconds(t1);
    if (!serial) t = Seconds(t1);
#ifdef PELLUMA_BENCH_WITH_QT
    if (qpainter) {
      image.fill(Qt::white);
      const auto t2 = Clock::now();
      DrawWithQPainter(strokes, image);
      benchmark::DoNotOptimize(image.constBits());
      qtTime += Seconds(t2);
    }
#endif
    state.SetIterationTime(t);
  }
  const double n = double(state.iterations());
  state.counters["records"] = picture.Count();
  state.counters["bands"] = bands / n;
  state.counters["partly"] = partly / n;  // records a tile replayed on part of its pixels, on average
  state.counters["pieces"] = pieces / n;  // pieces split off tiles for threads that had finished theirs
  ChooseReplayThreads(0);
  if (serial) state.counters["serial_ms"] = 1e3 * serialTime / n;
  if (bandedTime > 0) state.counters["banded_ms"] = 1e3 * bandedTime / n;
  if (qtTime > 0) {
    state.counters["qpainter_ms"] = 1e3 * qtTime / n;
    if (serial) state.counters["serial_over_qpainter"] = serialTime / qtTime;
    if (bandedTime > 0) state.counters["banded_over_qpainter"] = bandedTime / qtTime;
  }
  if (serial && bandedTime > 0) state.counters["scaling"] = serialTime / bandedTime;
}

void BM_KindStraight(benchmark::State& state) {
  ReplayKind(state, StraightStrokes(state.range(0) != 0, int(state.range(1)), int(state.range(2))));
}
BENCHMARK(BM_KindStraight)
    ->ArgNames({"watery", "size", "step"})
    ->ArgsProduct({{0, 1}, {3, 33, 99, 253}, {1, 4, 16}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_KindMixed(benchmark::State& state) { ReplayKind(state, MixedStrokes()); }
BENCHMARK(BM_KindMixed)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KindDrags(benchmark::State& state) { ReplayKind(state, DragStrokes()); }
BENCHMARK(BM_KindDrags)->UseManualTime()->Unit(benchmark::kMillisecond);

// How the banded replay scales with the threads it may use, against the serial replay of the
// same iteration (it takes fewer bands where more do not pay): the drag and mixed pictures, the
// big brushes in long steps, small brushes in 1-pixel steps, a middling watery brush in 1-pixel
// steps and a part of the record-limit picture.
const std::vector<Stroke>& ScalingKind(int kind) {
  static const std::vector<Stroke> kinds[] = {DragStrokes(),
                                              MixedStrokes(),
                                              StraightStrokes(false, 253, 16),
                                              StraightStrokes(true, 253, 16),
                                              StraightStrokes(false, 3, 1),
                                              RandomWalkStrokes(256),
                                              StraightStrokes(true, 33, 1)};
  return kinds[kind];
}
void BM_KindThreads(benchmark::State& state) {
  ReplayKind(state, ScalingKind(int(state.range(0))), true, false, int(state.range(1)));
}
// kind: 0 drags, 1 mixed, 2 opaque 253 px in 16-px steps, 3 watery ones, 4 3 px in 1-px steps,
// 5 the first 256 records of the record-limit picture, 6 watery 33 px in 1-px steps.
BENCHMARK(BM_KindThreads)
    ->ArgNames({"kind", "threads"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 2, 4, 8, 15}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same kinds in exactly that many bands, however little they paint: what the bands themselves
// give.
void BM_KindBands(benchmark::State& state) {
  const int bands = int(state.range(1));
  ReplayKind(state, ScalingKind(int(state.range(0))), true, false, 0, bands);
}
BENCHMARK(BM_KindBands)
    ->ArgNames({"kind", "bands"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {2, 4, 8, 15}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The banded replay on the usable cores with `busy` threads beside it that spin all the while,
// as other programs keeping every core busy would, against the same replay on a quiet machine
// in the same iteration: busy_over_quiet is how much longer it takes.
void BM_KindBesideBusyThreads(benchmark::State& state) {
  const PictureDocument picture = RecordStrokes(ScalingKind(int(state.range(0))));
  const int busy = int(state.range(1));
  const PixelArray white(Width, Height);
  PixelArray pixels = white;
  double quietTime = 0, busyTime = 0;
  const auto replay = [&] {
    pixels = white;
    const auto t0 = Clock::now();
    ReplayControl canvasRows;
    canvasRows.canvasRowsOnly = true;
    ReplayInTiles(pixels, Discs(), StripTop, picture, false, {}, canvasRows);
    benchmark::DoNotOptimize(pixels.Row(0));
    return Seconds(t0);
  };
  for (auto _ : state) {
    quietTime += replay();
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i)
      spinners.emplace_back([&] {
        while (!stop.load(std::memory_order_relaxed)) benchmark::ClobberMemory();
      });
    const double t = replay();
    stop = true;
    for (std::thread& t : spinners) t.join();
    busyTime += t;
    state.SetIterationTime(t);
  }
  const double n = double(state.iterations());
  state.counters["quiet_ms"] = 1e3 * quietTime / n;
  state.counters["busy_ms"] = 1e3 * busyTime / n;
  state.counters["busy_over_quiet"] = busyTime / quietTime;
}
// kind as for BM_KindThreads; 15 spinning threads.
BENCHMARK(BM_KindBesideBusyThreads)
    ->ArgNames({"kind", "busy"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {15}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole record-limit picture once, banded only (the serial replay and QPainter take
// minutes); their figures come from its first 256 records.
void BM_KindRandomWalk16380(benchmark::State& state) {
  const bool part = state.range(0) <= 256;
  ReplayKind(state, RandomWalkStrokes(int(state.range(0))), part, part);
}
BENCHMARK(BM_KindRandomWalk16380)->Arg(256)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindRandomWalk16380)->Arg(16380)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The worst live step: a 253-pixel brush along the long diagonal of the canvas, opaque and
// mixing, with the full dab the long step ends with.
void BM_WorstLiveStep(benchmark::State& state) {
  const bool mixing = state.range(0) != 0;
  PixelArray pixels(Width, Height);
  DrawingSurface surface(pixels);
  const PaintTarget target{surface, Discs(), StripTop};
  const StrokePaint paint{std::uint8_t(mixing ? 8 : 0), 30, 60, 200, 253};
  const WateryMix mix(MixPaintOf(paint));
  StrokeHistory history;
  history.Restart({1, 1});
  SegmentDelta delta;
  for (auto _ : state) {
    PaintStep(target, paint, mix, true, history, 1023, 507, delta);
    benchmark::DoNotOptimize(pixels.Row(0));
  }
}
BENCHMARK(BM_WorstLiveStep)->ArgName("mixing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelluma
