// The time-lapse of a picture made here (200 records of strokes in many paints, as a session of
// painting gives them): one replay of the whole picture, against the film of it, with the time
// spent painting the frames and the time spent encoding them told apart.
// A short smoke run: timelapse_bench --benchmark_min_time=0.01
// `timelapse_bench --write-picture PICTURE.qfo` writes the picture, to time pelluma-cli on it.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "painting/TiledReplay.h"
#include "palette/StripLayout.h"
#include "timelapse/Film.h"
#include "timelapse/FramePlan.h"
#include "timelapse/WebPFilmWriter.h"

namespace pelluma {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int Width = 1024, Height = 728;
constexpr std::int16_t StripTop = WindowStripTop;
constexpr CanvasShape Shape{Width, Height, StripTop};
constexpr int Records = 200;
constexpr std::int64_t Frames = 250;  // 10 s at 25 frames a second

// A paint for a few strokes, then another; now and then a long stroke that fills a record.
PictureDocument MakePicture() {
  std::mt19937 random(2024);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  static constexpr std::uint8_t brushes[] = {1, 3, 4, 6, 9, 12, 16, 21, 30, 45, 70, 120};
  PictureDocument picture;
  PointRecorder recorder;
  for (int session = 0; picture.Count() + 1 < Records; ++session) {
    const bool watery = pick(0, 2) != 0;
    const StrokePaint paint{std::uint8_t(watery ? pick(2, 30) : 0), std::uint8_t(pick(0, 200)),
                            std::uint8_t(pick(0, 200)), std::uint8_t(session % 256),
                            brushes[pick(0, int(std::size(brushes)) - 1)]};
    for (int s = pick(1, 5); s > 0; --s) {
      int x = pick(0, Width - 1), y = pick(0, StripTop - 1);
      recorder.BeginStroke(picture, paint, true, x, y, pick(0, 9) != 0);
      const int points = pick(0, 25) == 0 ? pick(1500, 2500) : pick(8, 160);
      for (int i = 0; i < points; ++i) {
        x = std::clamp(x + pick(-9, 9), 0, Width - 1);
        y = std::clamp(y + pick(-9, 9), 0, int{StripTop});
        recorder.AppendPoint(picture, x, y);
      }
      recorder.CloseStroke(picture);
    }
  }
  recorder.StoreBuffer(picture);
  return picture;
}

const PictureDocument& Picture() {
  static const PictureDocument picture = MakePicture();
  return picture;
}

// Passes frames on to another sink, keeping the time they took there.
class TimedSink : public FrameSink {
 public:
  explicit TimedSink(FrameSink& inner) : inner_(inner) {}
  Status AddFrame(const PixelArray& pixels, int rows) override {
    const auto t0 = Clock::now();
    Status done = inner_.AddFrame(pixels, rows);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return done;
  }
  Status Finish() override {
    const auto t0 = Clock::now();
    Status done = inner_.Finish();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return done;
  }
  double seconds = 0;

 private:
  FrameSink& inner_;
};

class DiscardingSink : public FrameSink {
 public:
  Status AddFrame(const PixelArray& pixels, int) override {
    benchmark::DoNotOptimize(pixels.Row(0));
    return Status::Success();
  }
  Status Finish() override { return Status::Success(); }
};

void SetCounters(benchmark::State& state, std::int64_t frames) {
  state.counters["records"] = double(Picture().Count());
  state.counters["frames"] = double(frames);
}

void BM_WholeReplay(benchmark::State& state) {
  for (auto _ : state) {
    ReplayCanvas canvas(Shape);
    canvas.Replay().ReplayPicture(Picture());
    benchmark::DoNotOptimize(canvas.Pixels().Row(0));
  }
  SetCounters(state, 1);
}
BENCHMARK(BM_WholeReplay)->Unit(benchmark::kMillisecond);

// The frames painted and handed on, not encoded: what stopping 250 times costs the replay.
void BM_FilmFramesOnly(benchmark::State& state) {
  const auto plan = PlanFrames(Picture(), Frames);
  for (auto _ : state) {
    ReplayCanvas canvas(Shape);
    DiscardingSink sink;
    benchmark::DoNotOptimize(PaintFilm(Picture(), plan, canvas, sink, {}).Ok());
  }
  SetCounters(state, std::int64_t(plan.size()));
}
BENCHMARK(BM_FilmFramesOnly)->Unit(benchmark::kMillisecond);

// libwebp's own animation encoder, as the film was made before: every frame whole to one
// encoder, which finds the changed rectangles itself and holds the coded film until the end.
class AnimEncoderSink : public FrameSink {
 public:
  AnimEncoderSink(std::filesystem::path path, int width, int height) : path_(std::move(path)), width_(width) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    options.kmax = 0;
    encoder_ = WebPAnimEncoderNew(width, height, &options);
    WebPPictureInit(&frame_);
    frame_.use_argb = 1;
    frame_.width = width;
    frame_.height = height;
    WebPPictureAlloc(&frame_);
  }
  ~AnimEncoderSink() override {
    WebPAnimEncoderDelete(encoder_);
    WebPPictureFree(&frame_);
  }
  Status AddFrame(const PixelArray& pixels, int rows) override {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width_; ++x) {
        const PixelArray::Word w = pixels.Row(y)[x];
        frame_.argb[std::ptrdiff_t(y) * frame_.argb_stride + x] =
            0xFF000000u | ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
      }
    WebPConfig config;
    WebPConfigInit(&config);
    WebPConfigLosslessPreset(&config, 1);
    config.thread_level = 1;
    if (!WebPAnimEncoderAdd(encoder_, &frame_, int(frames_++ * 40), &config)) return Status::Failure("encoder");
    return Status::Success();
  }
  Status Finish() override {
    WebPData film;
    WebPDataInit(&film);
    const bool ok = WebPAnimEncoderAdd(encoder_, nullptr, int(frames_ * 40 + 2000), nullptr) &&
                    WebPAnimEncoderAssemble(encoder_, &film);
    if (std::FILE* f = ok ? std::fopen(path_.c_str(), "wb") : nullptr) {
      std::fwrite(film.bytes, 1, film.size, f);
      std::fclose(f);
    }
    WebPDataClear(&film);
    return ok ? Status::Success() : Status::Failure("encoder");
  }

 private:
  std::filesystem::path path_;
  int width_;
  WebPAnimEncoder* encoder_ = nullptr;
  WebPPicture frame_{};
  std::int64_t frames_ = 0;
};

// The whole WebP film of 10 s; the iteration time is the film's. Counters: per frame, the part
// spent painting and the part spent handing the frame to the writer (which codes it on its
// threads) or to the peer's encoder, and the film against one whole replay. Arguments: the
// coding threads (0: libwebp's animation encoder, the peer).
void BM_WebPFilm(benchmark::State& state) {
  const auto plan = PlanFrames(Picture(), Frames);
  const auto path =
      std::filesystem::temp_directory_path() / ("timelapse-bench-" + std::to_string(::getpid()) + ".webp");
  double film = 0, encode = 0, replay = 0;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      ReplayCanvas canvas(Shape);
      canvas.Replay().ReplayPicture(Picture());
      benchmark::DoNotOptimize(canvas.Pixels().Row(0));
    }
    replay += std::chrono::duration<double>(Clock::now() - t0).count();
    t0 = Clock::now();
    ReplayCanvas canvas(Shape);
    std::unique_ptr<FrameSink> writer;
    Status made = Status::Success();
    if (state.range(0) == 0) {
      writer = std::make_unique<AnimEncoderSink>(path, Width, StripTop);
    } else {
      auto webp = std::make_unique<WebPFilmWriter>(path, Width, StripTop, 1, 25, 2000, int(state.range(0)));
      made = webp->Start();
      writer = std::move(webp);
    }
    TimedSink sink(*writer);
    if (made.Ok()) made = PaintFilm(Picture(), plan, canvas, sink, {});
    if (made.Ok()) made = sink.Finish();
    if (!made.Ok()) {
      state.SkipWithError(made.Error().c_str());
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    film += seconds;
    encode += sink.seconds;
    bytes = std::filesystem::file_size(path);
  }
  std::filesystem::remove(path);
  const double n = double(state.iterations()), frames = double(plan.size());
  SetCounters(state, std::int64_t(plan.size()));
  state.counters["ms_per_frame"] = 1000 * film / n / frames;
  state.counters["paint_ms_per_frame"] = 1000 * (film - encode) / n / frames;
  state.counters["encode_ms_per_frame"] = 1000 * encode / n / frames;
  state.counters["replay_ms"] = 1000 * replay / n;
  state.counters["film_over_replay"] = film / replay;
  state.counters["painting_over_replay"] = (film - encode) / replay;
  state.counters["film_bytes"] = double(bytes);
}
BENCHMARK(BM_WebPFilm)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(ReplayThreadCount());

}  // namespace
}  // namespace pelluma

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-picture") == 0) {
    const auto written = pelluma::WritePicture(pelluma::Picture(), argv[2]);
    if (!written.Ok()) std::fprintf(stderr, "%s\n", written.Error().c_str());
    return written.Ok() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
