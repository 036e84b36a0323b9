// The take-back of a 2,000-record picture: the canvas as recorded (stored records and the point
// buffer) shown from the kept replay of the stored records, against the whole picture replayed
// as a repaint would, which is what the first take-back after an open costs.
// A short smoke run: take_back_bench --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "app/RecordedCanvas.h"
#include "document/PointRecorder.h"
#include "palette/StripLayout.h"

namespace pelluma {
namespace {

constexpr int Width = 1024, Height = 728;
constexpr std::int16_t StripTop = WindowStripTop;
constexpr int Records = 2000;

// A fixed generator, so that every run paints the same picture.
struct Lcg {
  std::uint32_t state = 4242;
  int Next(int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + int((state >> 8) % std::uint32_t(hi - lo + 1));
  }
};

// One stroke of 20 to 60 points in a random paint, opaque or watery, brushes 1 to 40.
void RecordStroke(PictureDocument& picture, PointRecorder& recorder, Lcg& rng) {
  const StrokePaint paint{std::uint8_t(rng.Next(0, 1) ? 0 : rng.Next(1, 12)), std::uint8_t(rng.Next(0, 255)),
                          std::uint8_t(rng.Next(0, 255)), std::uint8_t(rng.Next(0, 255)),
                          std::uint8_t(rng.Next(1, 40))};
  int x = rng.Next(0, Width - 1), y = rng.Next(0, StripTop - 1);
  recorder.BeginStroke(picture, paint, true, x, y, true);
  for (int n = rng.Next(20, 60); n > 0; --n) {
    x = std::clamp(x + rng.Next(-6, 6), 0, Width - 1);
    y = std::clamp(y + rng.Next(-6, 6), 0, StripTop - 1);
    recorder.AppendPoint(picture, x, y);
  }
  recorder.CloseStroke(picture);
}

struct Scene {
  PictureDocument picture{Records + 50, 50};
  PointRecorder recorder;
  Scene() {
    Lcg rng;
    for (int i = 0; i < Records; ++i) {
      RecordStroke(picture, recorder, rng);
      recorder.StoreBuffer(picture);
    }
    // Three strokes in one paint in the buffer, the last one taken back.
    const std::uint32_t seed = rng.state;
    for (int i = 0; i < 3; ++i) {
      rng.state = seed;  // the same paint each time: the strokes share the buffer
      RecordStroke(picture, recorder, rng);
    }
    recorder.RemoveLastStroke();
  }
};

void BM_TakeBackShown(benchmark::State& state) {
  const Scene scene;
  const DiscTable discs;
  RecordedCanvas canvas(discs, StripTop, Width, Height);
  PixelArray client(Width, Height);
  canvas.Show(scene.picture, scene.recorder, client);  // the stored records' replay, once
  for (auto _ : state) {
    canvas.Show(scene.picture, scene.recorder, client);
    benchmark::DoNotOptimize(client.Row(0));
  }
  state.counters["records"] = scene.picture.Count();
  state.counters["buffered points"] = scene.recorder.PointCount();
}
BENCHMARK(BM_TakeBackShown)->Unit(benchmark::kMicrosecond);

void BM_WholePictureReplayed(benchmark::State& state) {
  const Scene scene;
  const DiscTable discs;
  RecordedCanvas canvas(discs, StripTop, Width, Height);
  PixelArray client(Width, Height);
  for (auto _ : state) {
    canvas.Forget();
    canvas.Show(scene.picture, scene.recorder, client);
    benchmark::DoNotOptimize(client.Row(0));
  }
  state.counters["records"] = scene.picture.Count();
}
BENCHMARK(BM_WholePictureReplayed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
