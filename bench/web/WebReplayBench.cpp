// The web page's replay (WebAssembly in Debian's chromium, one thread) side by side with the
// native replay on one thread, as `pelluma-cli render` replays on a machine of one core, of the
// same pictures in the same run: the drag picture, the mixed one and the first 256 records of the
// record-limit random walk. The page is timed by page-replay.mjs (the fastest of a few replays)
// once per benchmark; the native time is the iteration time. Needs the page in build/web
// (scripts/web.sh, or PELLUMA_WEB_DIR) and tests/web's node modules (npm ci).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/PictureFile.h"
#include "painting/TiledReplay.h"
#include "support/BenchStrokes.h"
#include "support/PictureKinds.h"

namespace pelluma {
namespace {

constexpr int PageReplays = 20;

// The page's fastest replay of the picture in milliseconds, or a negative number when the page
// could not be timed.
double PageReplayMs(const PictureDocument& picture, const std::string& name) {
  const char* webDir = std::getenv("PELLUMA_WEB_DIR");
  const std::string web = webDir ? webDir : PELLUMA_SOURCE_DIR "/build/web";
  if (!std::filesystem::exists(web + "/pelluma.wasm")) return -1;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("pelluma-bench-" + name + ".qfo");
  if (!WritePicture(picture, file).Ok()) return -1;
  const std::string command = "node " PELLUMA_SOURCE_DIR "/bench/web/page-replay.mjs '" + web + "' " +
                              std::to_string(PageReplays) + " '" + file.string() + "' 2>/dev/null";
  double ms = -1;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    if (std::fscanf(out, "%lf", &ms) != 1) ms = -1;
    if (::pclose(out) != 0) ms = -1;
  }
  std::filesystem::remove(file);
  return ms;
}

void PageAgainstNative(benchmark::State& state, const std::vector<BenchStroke>& strokes, const std::string& name) {
  const PictureDocument picture = RecordStrokes(strokes);
  const double pageMs = PageReplayMs(picture, name);
  if (pageMs < 0) {
    state.SkipWithError("the web page cannot be timed: build it with scripts/web.sh and run npm ci in tests/web");
    return;
  }
  static const DiscTable discs;
  const PixelArray white(BenchWidth, BenchHeight);
  PixelArray pixels = white;
  double best = 1e30;
  for (auto _ : state) {
    pixels = white;
    const auto start = std::chrono::steady_clock::now();
    ReplayInTiles(pixels, discs, BenchStripTop, picture, false, {}, ReplayControl{{}, nullptr, 1});
    benchmark::DoNotOptimize(pixels.Row(0));
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, t * 1e3);
    state.SetIterationTime(t);
  }
  state.counters["records"] = picture.Count();
  state.counters["native_best_ms"] = best;
  state.counters["page_best_ms"] = pageMs;
  state.counters["page_over_native"] = pageMs / best;
}

void BM_PageDrags(benchmark::State& state) { PageAgainstNative(state, DragStrokes(), "drags"); }
BENCHMARK(BM_PageDrags)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageMixed(benchmark::State& state) { PageAgainstNative(state, MixedStrokes(), "mixed"); }
BENCHMARK(BM_PageMixed)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PageRandomWalk256(benchmark::State& state) { PageAgainstNative(state, RandomWalkStrokes(256), "walk"); }
BENCHMARK(BM_PageRandomWalk256)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
