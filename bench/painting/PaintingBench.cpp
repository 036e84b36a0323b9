// The replay of a picture built here (many records, opaque and watery paint, brushes from 1 to
// 253 pixels, short and long steps): painted pixels and records per second, against a plain fill
// of as many pixels and, with Qt, the same strokes drawn by Qt's raster painter.
// A short smoke run: painting_bench --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "painting/PictureReplay.h"
#include "support/BenchStrokes.h"

namespace pelluma {
namespace {

constexpr int Width = BenchWidth, Height = BenchHeight;
constexpr std::int16_t StripTop = BenchStripTop;

// A fixed generator, so that every run paints the same picture.
struct Lcg {
  std::uint32_t state = 12345;
  int Next(int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + int((state >> 8) % std::uint32_t(hi - lo + 1));
  }
};

std::vector<BenchStroke> MakeStrokes() {
  static constexpr std::uint8_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 12, 17, 24, 33, 50, 80, 130, 253};
  Lcg random;
  std::vector<BenchStroke> strokes;
  for (int s = 0; s < 400; ++s) {
    BenchStroke b;
    const std::uint8_t size = sizes[random.Next(0, int(std::size(sizes)) - 1)];
    const bool watery = s % 2 == 1;
    // Dark enough that every mix over white shows.
    b.paint = {std::uint8_t(watery ? random.Next(1, 40) : 0), std::uint8_t(random.Next(0, 180)),
               std::uint8_t(random.Next(0, 180)), std::uint8_t(random.Next(0, 180)), size};
    b.joined = s % 7 != 0;
    const bool longSteps = s % 3 == 0;
    int x = random.Next(0, Width - 1), y = random.Next(0, StripTop - 1);
    // Large brushes take fewer points, so that no stroke dominates the picture.
    const int count = size > 60 ? random.Next(5, 20) : random.Next(20, 200);
    for (int i = 0; i < count; ++i) {
      b.points.push_back({std::int16_t(x), std::int16_t(y)});
      const int reach = longSteps ? 120 : 6;
      x = std::clamp(x + random.Next(-reach, reach), 0, Width - 1);
      y = std::clamp(y + random.Next(-reach, reach), 0, int{StripTop});
    }
    strokes.push_back(std::move(b));
  }
  return strokes;
}

struct Fixture {
  std::vector<BenchStroke> strokes = MakeStrokes();
  PictureDocument picture = RecordStrokes(strokes);
  DiscTable discs;
  PixelArray white{Width, Height};
  long paintedPixels = CountPainted();

  void Replay(PixelArray& pixels) const {
    DrawingSurface surface(pixels);
    PictureReplay replay({surface, discs, StripTop});
    replay.ReplayPicture(picture);
  }

  // The painted pixels: what each record covers on its own, summed over the records.
  long CountPainted() const {
    long total = 0;
    PixelArray pixels(Width, Height);
    for (int i = 0; i < picture.Count(); ++i) {
      pixels = white;
      DrawingSurface surface(pixels);
      PictureReplay({surface, discs, StripTop}).ReplayRecord(picture.Record(i));
      for (int y = 0; y < Height; ++y)
        total += std::count_if(pixels.Row(y), pixels.Row(y) + Width,
                               [](PixelArray::Word w) { return w != PixelArray::ToWord(White); });
    }
    return total;
  }

  // As many pixel writes as the replay paints, a row at a time.
  void Fill(PixelArray& pixels, PixelArray::Word word) const {
    long left = paintedPixels;
    while (left > 0) {
      for (int y = 0; y < StripTop && left > 0; ++y) {
        const long n = std::min<long>(left, Width);
        std::fill(pixels.Row(y), pixels.Row(y) + n, word);
        left -= n;
      }
    }
  }

#ifdef PELLUMA_BENCH_WITH_QT
  void DrawWithQPainter(QImage& image) const { pelluma::DrawWithQPainter(strokes, image); }
#endif
};

const Fixture& Bench() {
  static const Fixture fixture;
  return fixture;
}

void SetRates(benchmark::State& state, const Fixture& f) {
  state.counters["painted_pixels"] =
      benchmark::Counter(double(f.paintedPixels), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["records"] = benchmark::Counter(f.picture.Count(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PictureReplay(benchmark::State& state) {
  const Fixture& f = Bench();
  PixelArray pixels = f.white;
  for (auto _ : state) {
    state.PauseTiming();
    pixels = f.white;  // the repaint's erased client area
    state.ResumeTiming();
    f.Replay(pixels);
    benchmark::DoNotOptimize(pixels.Row(0));
  }
  SetRates(state, f);
}
BENCHMARK(BM_PictureReplay)->Unit(benchmark::kMillisecond);

void BM_PlainFill(benchmark::State& state) {
  const Fixture& f = Bench();
  PixelArray pixels = f.white;
  std::uint32_t n = 0;
  for (auto _ : state) {
    f.Fill(pixels, PixelArray::Opaque | ++n);
    benchmark::DoNotOptimize(pixels.Row(0));
  }
  SetRates(state, f);
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

#ifdef PELLUMA_BENCH_WITH_QT
void BM_QPainterStrokes(benchmark::State& state) {
  const Fixture& f = Bench();
  QImage image(Width, Height, QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    image.fill(Qt::white);
    state.ResumeTiming();
    f.DrawWithQPainter(image);
    benchmark::DoNotOptimize(image.constBits());
  }
  SetRates(state, f);
}
BENCHMARK(BM_QPainterStrokes)->Unit(benchmark::kMillisecond);
#endif

// All of them in each iteration, timed apart: how many times the replay's time the others take.
// The iteration time is the replay's.
void BM_ReplayAgainstOthers(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Fixture& f = Bench();
  PixelArray pixels = f.white;
  double replay = 0, fill = 0, qt = 0;
#ifdef PELLUMA_BENCH_WITH_QT
  QImage image(Width, Height, QImage::Format_RGB32);
#endif
  std::uint32_t n = 0;
  for (auto _ : state) {
    pixels = f.white;
    auto t0 = Clock::now();
    f.Replay(pixels);
    benchmark::DoNotOptimize(pixels.Row(0));
    const double r = std::chrono::duration<double>(Clock::now() - t0).count();
    replay += r;
    state.SetIterationTime(r);
    t0 = Clock::now();
    f.Fill(pixels, PixelArray::Opaque | ++n);
    benchmark::DoNotOptimize(pixels.Row(0));
    fill += std::chrono::duration<double>(Clock::now() - t0).count();
#ifdef PELLUMA_BENCH_WITH_QT
    image.fill(Qt::white);
    t0 = Clock::now();
    f.DrawWithQPainter(image);
    benchmark::DoNotOptimize(image.constBits());
    qt += std::chrono::duration<double>(Clock::now() - t0).count();
#endif
  }
  SetRates(state, f);
  state.counters["replay_over_fill"] = replay / fill;
#ifdef PELLUMA_BENCH_WITH_QT
  state.counters["replay_over_qpainter"] = replay / qt;
#endif
}
BENCHMARK(BM_ReplayAgainstOthers)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
