// The cost of RecoveryJournal::Record on the window thread after a finished stroke (manual
// time: only the call is timed; it writes the step into the journal file itself while the
// writer thread is idle), the cost of making the next journal ready at a save, and how soon a
// step is on disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "document/PictureFile.h"
#include "journal/RecoveryJournal.h"
#include "palette/PaintSlot.h"
#include "support/TestFiles.h"

namespace pelluma {
namespace {

// Each benchmark writes into a state folder of its own under the temporary folder.
constexpr const char* FolderPrefix = "pelluma-journal-bench";

constexpr StrokePaint PaintA{0, 200, 30, 30, 9};
constexpr StrokePaint PaintB{3, 30, 30, 200, 9};

// A stroke of `points` points; a left stroke after a right one stores the buffer first.
void PaintStroke(PictureDocument& picture, PointRecorder& recorder, const StrokePaint& paint, int points, int n) {
  recorder.StopRecording();
  recorder.BeginStroke(picture, paint, true, 100 + n % 700, 100 + n % 300, true);
  for (int i = 0; i < points; ++i) recorder.AppendPoint(picture, 100 + (n + i) % 800, 100 + i % 300);
  recorder.CloseStroke(picture);
}

PictureDocument PictureOf(int records) {
  PictureDocument picture;
  PointRecorder recorder;
  while (picture.Count() < records) PaintStroke(picture, recorder, PaintA, 2100, picture.Count());
  return picture;
}

template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Range(0): strokes painted before, in records; Range(1): 1 when every stroke changes paint,
// so that each step also carries a new 8 KB record; Range(2): the palette handed over with
// each step, 0 none, 1 the same one (as while painting), 2 a changed one (a strip click between
// strokes), which puts a palette frame into every step.
void BM_RecordFinishedStroke(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  const int base = static_cast<int>(state.range(0));
  PictureDocument picture = PictureOf(base);
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  const bool newRecordEachStroke = state.range(1) == 1;
  const int paletteMode = static_cast<int>(state.range(2));
  JournalPalette palette;
  palette.Contents.Slots = DefaultPalette;
  const JournalPalette* handed = paletteMode == 0 ? nullptr : &palette;
  int n = 0;
  for (auto _ : state) {
    if (picture.Count() > base + 500) {
      // As after a save and an open: a fresh journal of the picture, untimed.
      journal.End();
      picture = PictureOf(base);
      recorder.ClearBuffer();
      journal.Record(picture, recorder, "/tmp/p.qfo", false);
    }
    const StrokePaint& paint = newRecordEachStroke && n % 2 ? PaintB : PaintA;
    PaintStroke(picture, recorder, paint, 150, n);
    if (recorder.PointCount() > 1800) recorder.StoreBuffer(picture);
    if (paletteMode == 2) palette.Contents.Slots[3].Level = std::uint8_t(n);
    state.SetIterationTime(Seconds([&] { journal.Record(picture, recorder, "/tmp/p.qfo", false, handed); }));
    if (++n % 64 == 0) journal.Flush();  // keeps the queue as short as painting by hand would
  }
  journal.End();
}
BENCHMARK(BM_RecordFinishedStroke)
    ->Args({20, 0, 0})
    ->Args({20, 0, 1})
    ->Args({20, 0, 2})
    ->Args({20, 1, 0})
    ->Args({20, 1, 2})
    ->Args({1000, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first step after Open or Save carries the whole picture: Range(0) records.
void BM_RecordFirstStepOfAPicture(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  PictureDocument picture = PictureOf(static_cast<int>(state.range(0)));
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  for (auto _ : state) {
    state.SetIterationTime(Seconds([&] { journal.Record(picture, recorder, "/tmp/p.qfo", false); }));
    journal.End();
  }
}
BENCHMARK(BM_RecordFirstStepOfAPicture)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Save, New and Open, on the window thread: the journal ends and the picture of Range(0)
// records is copied for the writer thread, which writes it into the next journal's file
// (untimed here: a painter's pause lets it finish before the next save).
void BM_RestartAfterSave(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  PictureDocument picture = PictureOf(static_cast<int>(state.range(0)));
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  for (auto _ : state) {
    state.SetIterationTime(Seconds([&] { journal.Restart(picture, recorder, "/tmp/p.qfo", false); }));
    journal.Flush();
  }
  journal.End();
}
BENCHMARK(BM_RestartAfterSave)->Arg(0)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// At the record limit, where one Restart's picture is 134 MB: a few iterations.
BENCHMARK(BM_RestartAfterSave)
    ->Arg(LargestPictureCapacity)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// From Restart until the writer thread has the next journal's file ready: how long a stroke
// finished at once after a save waits in the queue, and how long a kill then would lose it.
void BM_RestartFileReady(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  PictureDocument picture = PictureOf(static_cast<int>(state.range(0)));
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  for (auto _ : state) {
    state.SetIterationTime(Seconds([&] {
      journal.Restart(picture, recorder, "/tmp/p.qfo", false);
      journal.Flush();  // no sync: the file is no journal until its first step
    }));
  }
  journal.End();
}
BENCHMARK(BM_RestartFileReady)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestartFileReady)
    ->Arg(LargestPictureCapacity)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Save and Open of the record-limit picture as the window's thread does them, with the journal
// (its Restart after the write or the read) and without, side by side: every iteration does
// both, in turns, so that a load on the machine falls on both alike. Range(0): 0 Save, 1 Open.
// The journal's writer thread then writes the picture into the next file: untimed, as a
// painter's pause lets it finish before the next save, and the file system is synced. The
// counters give the mean and the slowest of each and the ratio of the means; the iteration
// time is the pair's.
void BM_SaveAndOpenAtTheRecordLimit(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  const bool open = state.range(0) == 1;
  const std::filesystem::path file = folder.Path() / "limit.qfo";
  auto picture = std::make_unique<PictureDocument>(PictureOf(LargestPictureCapacity));
  if (!WritePicture(*picture, file).Ok()) return state.SkipWithError("the picture cannot be written");
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path() / "state");
  double total[2] = {0, 0}, slowest[2] = {0, 0};
  bool failed = false;
  const auto once = [&](bool journaled) {
    const double seconds = Seconds([&] {
      if (open) {
        PictureReadResult read = ReadPicture(file);
        failed = failed || !read.Ok();
        if (read.Ok()) picture = std::move(*read);
      } else {
        failed = failed || !WritePicture(*picture, file).Ok();
      }
      if (journaled) journal.Restart(*picture, recorder, file.string(), false);
    });
    // Untimed: the writer's file written and the folder's file system synced, so that no
    // write-back of one turn falls into the next.
    journal.Flush();
    if (const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
    total[journaled] += seconds;
    slowest[journaled] = std::max(slowest[journaled], seconds);
    return seconds;
  };
  int n = 0;
  for (auto _ : state) {
    const bool first = n++ % 2 == 0;
    state.SetIterationTime(once(first) + once(!first));
  }
  if (failed) return state.SkipWithError("a save or an open failed");
  state.counters["without_ms"] = total[0] / n * 1e3;
  state.counters["with_ms"] = total[1] / n * 1e3;
  state.counters["without_max_ms"] = slowest[0] * 1e3;
  state.counters["with_max_ms"] = slowest[1] * 1e3;
  state.counters["with_over_without"] = total[1] / total[0];
  journal.End();
}
BENCHMARK(BM_SaveAndOpenAtTheRecordLimit)
    ->ArgName("open")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For scale: the save itself of a picture of Range(0) records, which Restart follows.
void BM_SaveBeforeRestart(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  const PictureDocument picture = PictureOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Status saved = WritePicture(picture, folder.Path() / "p.qfo");
    if (!saved.Ok()) state.SkipWithError(saved.Error().c_str());
  }
}
BENCHMARK(BM_SaveBeforeRestart)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first finished stroke after a save of a picture of Range(0) records, on the window thread:
// its step is appended to the file made ready, which takes its journal name. At once (Range(1)
// 0) it first waits for the writer thread to finish the picture; after a pause (1) it does not.
void BM_RecordFirstStrokeAfterSave(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  const int base = static_cast<int>(state.range(0));
  PictureDocument picture = PictureOf(base);
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  int n = 0;
  for (auto _ : state) {
    if (picture.Count() > base + 200) picture = PictureOf(base);
    recorder.ClearBuffer();
    journal.Restart(picture, recorder, "/tmp/p.qfo", false);
    if (state.range(1) == 1) journal.Flush();
    PaintStroke(picture, recorder, PaintA, 150, n++);
    state.SetIterationTime(Seconds([&] { journal.Record(picture, recorder, "/tmp/p.qfo", false); }));
    journal.Flush();  // as a painter's pause would let it
  }
  journal.End();
}
// Every iteration writes the whole picture untimed: a fixed count keeps the run short.
BENCHMARK(BM_RecordFirstStrokeAfterSave)
    ->Args({20, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordFirstStrokeAfterSave)
    ->Args({LargestPictureCapacity, 0})
    ->Args({LargestPictureCapacity, 1})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// From Record to the step being on disk (the writer's write and fdatasync).
void BM_StrokeOnDisk(benchmark::State& state) {
  const testing::TemporaryFolder folder(FolderPrefix);
  PictureDocument picture = PictureOf(20);
  PointRecorder recorder;
  RecoveryJournal journal(folder.Path());
  journal.Record(picture, recorder, "/tmp/p.qfo", false);
  journal.Flush();
  int n = 0;
  for (auto _ : state) {
    PaintStroke(picture, recorder, PaintA, 150, n++);
    if (recorder.PointCount() > 1800) recorder.StoreBuffer(picture);
    state.SetIterationTime(Seconds([&] {
      journal.Record(picture, recorder, "/tmp/p.qfo", false);
      journal.Flush();
    }));
  }
  journal.End();
}
BENCHMARK(BM_StrokeOnDisk)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelluma

BENCHMARK_MAIN();
