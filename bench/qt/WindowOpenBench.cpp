// The paint box window on the Qt host opening the 16,380-record random-walk picture (the
// painting benchmark's BM_KindRandomWalk16380 strokes): the time until the canvas is shown,
// the longest gap between ticks of a 10 ms timer from the Open on, through the file's reading
// and the replay (how responsive the window stays), how long the Open's call itself holds the
// GUI thread, how much memory the process holds at its peak from the Open on and once the
// canvas is shown, how long a close in the middle of the replay takes, and what the window
// still holds after New.
// Run: window_open_bench [--picture PATH] [--threads N] (QT_QPA_PLATFORM=xcb under a display shows the window
// itself).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "framework/Messages.h"
#include "painting/TiledReplay.h"
#include "palette/StripLayout.h"
#include "qt/QtHost.h"
#include "support/BenchRandom.h"
#include "support/PictureKinds.h"

namespace pelluma {
namespace {

constexpr int Records = 16380;

// The painting benchmark's random walks: one stroke of 2,043 points per record, half watery.
void WriteRandomWalkPicture(const std::filesystem::path& file) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  BenchRandom r(16380);
  for (int s = 0; s < Records; ++s) {
    // Drawn in the painting benchmark's order: size, dilution, colour, start, steps.
    const std::uint8_t size = std::uint8_t(r.In(1, 99));
    const std::uint8_t dilution = std::uint8_t(s % 2 == 1 ? r.In(1, 40) : 0);
    const std::uint8_t red = std::uint8_t(r.In(0, 180)), green = std::uint8_t(r.In(0, 180)),
                       blue = std::uint8_t(r.In(0, 180));
    const StrokePaint paint{dilution, red, green, blue, size};
    int x = r.In(0, ClientWidth - 1), y = r.In(0, 507);
    for (int i = 0; i < PointBufferSize - 3; ++i) {  // a start, the points and the end fill the block
      if (i == 0)
        recorder.BeginStroke(picture, paint, true, x, y, true);
      else
        recorder.AppendPoint(picture, x, y);
      x = std::clamp(x + r.In(-6, 6), -50, ClientWidth + 50), y = std::clamp(y + r.In(-6, 6), -50, WindowStripTop + 50);
    }
    recorder.CloseStroke(picture);
  }
  recorder.StoreBuffer(picture);
  if (!WritePicture(picture, file).Ok()) std::abort();
}

// The picture opened: one written before (--picture), else written now.
std::filesystem::path givenPicture;

const std::filesystem::path& RandomWalkFile() {
  static const std::filesystem::path path = [] {
    if (!givenPicture.empty()) return givenPicture;
    const auto file = std::filesystem::current_path() / "random-walk-16380.qfo";
    WriteRandomWalkPicture(file);
    return file;
  }();
  return path;
}

// A line of /proc/self/status ("VmHWM", "VmRSS") in MB. The peak starts again from the present
// once "5" is written to /proc/self/clear_refs, so that writing the picture does not count.
double StatusMegabytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
      return std::stod(line.substr(field.size() + 1)) / 1024;  // given in kB
  return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The window made and shown, with the picture not yet opened.
struct OpeningWindow {
  QtHost host{ClientWidth, ClientHeight};
  ScribbleWindow* window = nullptr;
  OpeningWindow() {
    auto w = std::make_unique<ScribbleWindow>("pelluma");
    window = w.get();
    host.Create(std::move(w));
    QApplication::processEvents();
  }
  // The picture opened as from the command line: the file is read, then replayed.
  void Open() { window->OpenAtStart(RandomWalkFile().string()); }
  void SpinUntil(const std::function<bool()>& done) {
    // The overload with a time does not wait for events: it would keep a core busy.
    while (!done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // Until the opened picture's replay has begun and ended.
  void SpinUntilShown() {
    SpinUntil([&] { return host.Repainting(); });
    SpinUntil([&] { return !host.Repainting(); });
  }
};

void BM_WindowOpenRandomWalk16380(benchmark::State& state) {
  RandomWalkFile();
  double longestGap = 0, openCall = 0, before = 0, peak = 0, shown = 0;
  int ticks = 0;
  for (auto _ : state) {
    OpeningWindow opening;
    // The ticks run from before the Open, so that a read that holds the event loop shows.
    QElapsedTimer sinceTick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
      sinceTick.restart();
      ++ticks;
    });
    tick.start(10);
    QElapsedTimer clock;
    before = StatusMegabytes("VmRSS");
    ResetPeakMemory();
    clock.start();
    sinceTick.start();
    opening.Open();
    openCall = double(clock.nsecsElapsed()) / 1e6;
    opening.SpinUntilShown();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    peak = StatusMegabytes("VmHWM"), shown = StatusMegabytes("VmRSS");
  }
  state.counters["longest_tick_gap_ms"] = longestGap;
  state.counters["open_call_ms"] = openCall;  // how long the Open itself held the GUI thread
  state.counters["ticks"] = ticks;
  state.counters["before_MB"] = before;  // the window without the picture
  state.counters["peak_MB"] = peak;      // from the Open until the canvas is shown
  state.counters["shown_MB"] = shown;    // held once it is shown
}
BENCHMARK(BM_WindowOpenRandomWalk16380)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A close a tenth of a second into the replay (which takes about half a second): the time from
// the close to the window gone.
void BM_WindowCloseDuringOpen(benchmark::State& state) {
  RandomWalkFile();
  for (auto _ : state) {
    OpeningWindow opening;
    opening.Open();
    opening.SpinUntil([&] { return opening.host.Repainting(); });
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 100) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    if (!opening.host.Repainting()) state.SkipWithError("the replay ended before the close");
    QElapsedTimer clock;
    clock.start();
    opening.host.Frame()->close();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (opening.host.Alive()) state.SkipWithError("the window did not close");
  }
}
BENCHMARK(BM_WindowCloseDuringOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// New after the picture is shown: the memory the window still holds once the picture is gone,
// against what it held before the Open.
void BM_WindowNewAfterOpen(benchmark::State& state) {
  RandomWalkFile();
  double before = 0, shown = 0, afterNew = 0;
  for (auto _ : state) {
    OpeningWindow opening;
    before = StatusMegabytes("VmRSS");
    opening.Open();
    opening.SpinUntilShown();
    shown = StatusMegabytes("VmRSS");
    QElapsedTimer clock;
    clock.start();
    if (!opening.host.Deliver(CommandMessage(CM_FILENEW))) state.SkipWithError("New was not taken");
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    // The repaint of the empty canvas, and whatever the window does after it.
    while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    afterNew = StatusMegabytes("VmRSS");
  }
  state.counters["before_MB"] = before;
  state.counters["shown_MB"] = shown;
  state.counters["after_new_MB"] = afterNew;
}
BENCHMARK(BM_WindowNewAfterOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

int main(int argc, char** argv) {
  // window_open_bench --write-picture PATH: only the picture, e.g. for a screenshot of the open.
  if (argc == 3 && std::string_view(argv[1]) == "--write-picture") {
    pelluma::WriteRandomWalkPicture(std::filesystem::absolute(argv[2]));
    return 0;
  }
  // window_open_bench --write-picture PATH mixed|drags: the painting benchmark's mixed picture
  // or drags, as many strokes as fill the picture, to open with --picture.
  if (argc == 4 && std::string_view(argv[1]) == "--write-picture") {
    const std::string_view kind = argv[3];
    const pelluma::PictureDocument picture = pelluma::RecordStrokes(
        kind == "mixed" ? pelluma::MixedStrokes(pelluma::Records) : pelluma::DragStrokes(pelluma::Records));
    return pelluma::WritePicture(picture, std::filesystem::absolute(argv[2])).Ok() &&
                   (kind == "mixed" || kind == "drags")
               ? 0
               : 1;
  }
  // window_open_bench --picture PATH [benchmark options]: that picture, written before by
  // --write-picture, so that the process never holds it twice while writing it.
  // --threads N: the replay's threads, as pelluma-cli's option sets them (no more than are free).
  for (bool more = true; more && argc >= 3;) {
    const std::string_view option = argv[1];
    if (option == "--picture")
      pelluma::givenPicture = std::filesystem::absolute(argv[2]);
    else if (option == "--threads")
      pelluma::ChooseReplayThreads(std::atoi(argv[2]));
    else
      more = false;
    if (more) argv[2] = argv[0], argc -= 2, argv += 2;
  }
  // A scratch folder as the current directory and the user's folders: no palette or journal
  // is read or left anywhere else.
  const auto scratch = std::filesystem::temp_directory_path() / "pelluma-window-open-bench";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
  // Qt makes a runtime folder that does not exist yet with the 0700 it requires.
  ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(scratch);
  return 0;
}
