// Undo and redo of whole strokes on the record-limit picture (16,380 records of half-watery
// random walks, one stroke each) as the window does them: the history's step, the recorded
// canvas gone back to a checkpoint and on, and the canvas rows shown. Beside them, in the same
// run, the whole banded replay an open makes, with and without the checkpoints it leaves.
// Every benchmark reports its slowest step (max_ms) beside the mean, and the memory held.
// A short smoke run: undo_bench --benchmark_filter=Last --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/RecordedCanvas.h"
#include "document/UndoHistory.h"
#include "support/BenchStrokes.h"

namespace pelluma {
namespace {

constexpr int Width = BenchWidth, Height = BenchHeight;
constexpr std::int16_t StripTop = BenchStripTop;
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

const DiscTable& Discs() {
  static const DiscTable discs;
  return discs;
}

const PictureDocument& RecordLimitPicture() {
  static const PictureDocument picture = RecordStrokes(RandomWalkStrokes(LargestPictureCapacity));
  return picture;
}

// The window after opening the picture: its records, an empty buffer, no steps, and the
// recorded canvas primed by the open's replay with the checkpoints that replay left.
struct Opened {
  PictureDocument picture{LargestPictureCapacity, 50};
  PointRecorder recorder;
  UndoHistory history;
  RecordedCanvas canvas{Discs(), StripTop, Width, Height};
  PixelArray client{Width, Height};
  double replayMs = 0;

  Opened() {
    RecordLimitPicture().ForEach([&](const StrokeRecord& r) { picture.Append(std::make_unique<StrokeRecord>(r)); });
    auto snapshots = RecordedCanvas::PlanSnapshots(picture.Count(), StripTop);
    ReplayControl control;
    control.snapshots = snapshots.get();
    control.canvasRowsOnly = true;
    const auto t0 = Clock::now();
    const ReplayEnd end = ReplayInTiles(client, Discs(), StripTop, picture, false, {}, control);
    replayMs = Ms(t0);
    canvas.Prime(picture, client, end.strokeJoined, end.delta, std::move(snapshots));
  }
  // One undo or redo as the Edit menu makes it; its time in ms, or -1 when there was none.
  double Step(bool undo) {
    const auto t0 = Clock::now();
    const auto first = undo ? history.Undo(picture, recorder) : history.Redo(picture, recorder);
    if (!first) return -1;
    canvas.Rewind(*first);
    canvas.Show(picture, recorder, client);
    benchmark::DoNotOptimize(client.Row(0));
    return Ms(t0);
  }
  // Untimed: the checkpoints' rows are packed on a thread of their own.
  void Report(benchmark::State& state, double maxMs, double totalMs, int steps) {
    canvas.FinishPacking();
    state.counters["max_ms"] = maxMs;
    state.counters["mean_ms"] = totalMs / std::max(steps, 1);
    state.counters["whole_replay_ms"] = replayMs;
    state.counters["checkpoints"] = canvas.Checkpoints();
    state.counters["held_MB"] =
        double(canvas.CheckpointBytes() + 2 * sizeof(PixelArray::Word) * 1040 * Height + history.RedoBufferBytes()) /
        1e6;
  }
};

Opened& TheOpened() {
  static Opened opened;
  return opened;
}

// The whole banded replay an open makes, with the checkpoints it leaves and without: opening
// costs no more than before.
void BM_WholeReplay(benchmark::State& state) {
  const PictureDocument& picture = RecordLimitPicture();
  PixelArray pixels(Width, Height);
  for (auto _ : state) {
    pixels.Fill(White);
    std::unique_ptr<CanvasSnapshots> snapshots;
    ReplayControl control;
    control.canvasRowsOnly = true;  // as the window's open replays
    if (state.range(0) != 0) {
      snapshots = RecordedCanvas::PlanSnapshots(picture.Count(), StripTop);
      control.snapshots = snapshots.get();
    }
    const auto t0 = Clock::now();
    ReplayInTiles(pixels, Discs(), StripTop, picture, false, {}, control);
    state.SetIterationTime(Ms(t0) / 1e3);
  }
  state.counters["records"] = picture.Count();
}
BENCHMARK(BM_WholeReplay)
    ->ArgName("checkpoints")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The last 100 strokes undone one by one, then redone one by one.
void BM_UndoRedoLast100(benchmark::State& state) {
  Opened& o = TheOpened();
  double undoMax = 0, undoTotal = 0, redoMax = 0, redoTotal = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const double t = o.Step(true);
      undoMax = std::max(undoMax, t), undoTotal += t;
    }
    for (int i = 0; i < 100; ++i) {
      const double t = o.Step(false);
      redoMax = std::max(redoMax, t), redoTotal += t;
    }
    state.SetIterationTime((undoTotal + redoTotal) / 1e3);
  }
  o.Report(state, std::max(undoMax, redoMax), undoTotal + redoTotal, 200 * int(state.iterations()));
  state.counters["undo_max_ms"] = undoMax;
  state.counters["redo_max_ms"] = redoMax;
}
BENCHMARK(BM_UndoRedoLast100)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Undo on and on, 600 strokes from the end: past the last 128 records the replay goes back to
// the checkpoints every 256 records once, then to those it left on the way.
void BM_UndoOnAndOn(benchmark::State& state) {
  Opened& o = TheOpened();
  double maxMs = 0, total = 0;
  for (auto _ : state) {
    for (int i = 0; i < 600; ++i) {
      const double t = o.Step(true);
      maxMs = std::max(maxMs, t), total += t;
    }
    state.SetIterationTime(total / 1e3);
  }
  o.Report(state, maxMs, total, 600);
}
BENCHMARK(BM_UndoOnAndOn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The slowest undo there can be: the stroke just below a checkpoint every 256 records, with
// no other checkpoint left above the one before it, so that 255 records are replayed.
void BM_UndoWorstCase(benchmark::State& state) {
  Opened& o = TheOpened();
  // Undone (without showing) to just above 8,448 records, then shown from the checkpoint there.
  while (o.picture.Count() > 8448) o.history.Undo(o.picture, o.recorder);
  o.canvas.Rewind(o.picture.Count());
  o.canvas.Show(o.picture, o.recorder, o.client);
  double maxMs = 0;
  for (auto _ : state) {
    maxMs = o.Step(true);
    state.SetIterationTime(maxMs / 1e3);
  }
  o.Report(state, maxMs, maxMs, 1);
  state.counters["records_after"] = o.picture.Count();
}
BENCHMARK(BM_UndoWorstCase)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
