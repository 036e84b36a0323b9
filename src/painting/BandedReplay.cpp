#include "painting/BandedReplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "painting/BandRuns.h"
#include "painting/PictureReplay.h"

namespace pelluma {
namespace {

// Every thread replays all records in its own band, applying its share of the records' engine
// runs in place of the engine calls. The runs are worked out piece by piece (a piece is part of
// one record) by whichever thread has nothing to paint, at most this many records ahead of the
// slowest band, which also bounds the memory they take.
constexpr int RecordsAhead = 24;

struct RecordStart {
  StrokeHistory history;
  std::int16_t strokeJoined = 0;
};

struct Band {
  int top = 0, bottom = 0;
  std::atomic<int> done{0};
  ReplayEnd end;
  PixelArray::Rect dirty;
};

// Band i of n: the canvas rows above StripTop are shared out evenly, since only they take
// dabs and runs; the last band also takes the rows below, where 1-pixel points may land.
void CutBands(std::vector<Band>& bands, int stripTop, int height) {
  const int n = int(bands.size());
  const int canvas = std::clamp(stripTop, 0, height);
  for (int i = 0; i < n; ++i) {
    bands[std::size_t(i)].top = canvas * i / n;
    bands[std::size_t(i)].bottom = i == n - 1 ? height : canvas * (i + 1) / n;
  }
}

// The history and StrokeJoined each record starts with: they depend on the points alone.
// `work` receives a rough measure of the painting: the steps, each weighed by its brush size.
std::vector<RecordStart> RecordStarts(const PictureDocument& picture, std::int16_t strokeJoined, long& work) {
  std::vector<RecordStart> starts(static_cast<std::size_t>(picture.Count()));
  RecordStart state{{}, strokeJoined};
  work = 0;
  for (int i = 0; i < picture.Count(); ++i) {
    starts[std::size_t(i)] = state;
    const long weight = 8 + picture.Record(i).Paint.BrushSize;
    WalkRecord(
        picture.Record(i), state.history, state.strokeJoined, [](std::int16_t, std::int16_t) {},
        [&](int, std::int16_t, std::int16_t) { work += weight; });
  }
  return starts;
}

// Below this much work per thread, starting and joining the threads costs more than they save.
constexpr long WorkPerThread = 50000;

struct Job {
  PixelArray& pixels;
  const DiscTable& discs;
  std::int16_t stripTop;
  const PictureDocument& picture;
  std::int16_t strokeJoined;
  SegmentDelta delta;
  const std::atomic<bool>* cancel;
  std::vector<Band>& bands;
  std::vector<RecordStart> starts;
  std::vector<RecordRuns> slots;  // record r's runs are in slot r mod RecordsAhead
  // Per slot, the pieces worked out in it so far, over all the records it has held.
  std::array<std::atomic<int>, RecordsAhead> piecesDone{};
  std::atomic<int> nextTask{0};  // piece p of record r is task r x Pieces + p, handed out in order
  BandRows bandRows;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  // The engine steps of one piece of a record, run once with runs that go to the bands' lists.
  void RecordEngineRuns(int record, int piece, RecordRuns& out) {
    RecordStart s = starts[std::size_t(record)];
    const StrokeRecord& r = picture.Record(record);
    const int lo = piece * RecordRuns::PieceEntries, hi = lo + RecordRuns::PieceEntries;
    BandRunRecorder recorder(pixels.Width(), pixels.Height(), stripTop, bandRows, out.pieces[std::size_t(piece)]);
    const DabShape shape = ShapeOf(r.Paint.BrushSize);
    const DiscRow& row = discs[(shape.Size - 1) / 2];
    if (r.Paint.BrushSize == 1) return;
    WalkEntries(
        r, std::min(hi, PointBufferSize), s.history, s.strokeJoined, [](std::int16_t, std::int16_t) {},
        [&](int index, std::int16_t X, std::int16_t Y) {
          if (index < lo || s.strokeJoined != 1) return;
          recorder.BeginStep(index);
          std::int16_t size = shape.Size;
          const StepPoints step = StepOf(s.history, X, Y);
          const EngineResult result = shape.Size % 2 == 1 ? OddSegmentEngine(recorder, step, size, stripTop, row)
                                                          : EvenSegmentEngine(recorder, step, size, stripTop, row);
          out.stampDab[std::size_t(index)] = result == EngineResult::StampDab ? 1 : 0;
        });
  }

  // One record in one band: the steps' engine runs come from the record's lists.
  template <class Runs>
  void ReplayInBand(PictureReplay& replay, const StrokeRecord& record, const RecordRuns& runs, int band,
                    Runs& pixelRuns) {
    BandRunReader reader(runs, band);
    replay.ReplayRecord(
        record, [](int) { return false; },
        [&](int index) {
          reader.Apply(index, pixelRuns);
          return runs.stampDab[std::size_t(index)] ? EngineResult::StampDab : EngineResult::Done;
        });
  }

  int SlowestBand() const {
    int done = INT_MAX;
    for (const Band& b : bands) done = std::min(done, b.done.load(std::memory_order_acquire));
    return done;
  }

  // Works out the next piece if its record may take its slot (every band is past the record
  // that held it before); false when there is nothing to do now.
  bool WorkOutPiece() {
    int task = nextTask.load(std::memory_order_relaxed);
    const int record = task / RecordRuns::Pieces;
    if (record >= picture.Count() || record - RecordsAhead >= SlowestBand()) return false;
    if (!nextTask.compare_exchange_weak(task, task + 1, std::memory_order_relaxed)) return true;
    const std::size_t slot = std::size_t(record % RecordsAhead);
    RecordEngineRuns(record, task % RecordRuns::Pieces, slots[slot]);
    piecesDone[slot].fetch_add(1, std::memory_order_release);
    return true;
  }

  bool Ready(int record) const {
    const int uses = record / RecordsAhead + 1;
    return piecesDone[std::size_t(record % RecordsAhead)].load(std::memory_order_acquire) == uses * RecordRuns::Pieces;
  }

  void Run(int worker) {
    const int n = int(bands.size()), total = picture.Count();
    Band& band = bands[std::size_t(worker)];
    PixelArray bandPixels = PixelArray::Band(pixels, band.top, band.bottom);
    DrawingSurface surface(bandPixels);
    PictureReplay replay({surface, discs, stripTop}, strokeJoined, delta);
    replay.StartPicture();
    for (int r = 0; r < total && !Cancelled(); ++r) {
      const StrokeRecord& record = picture.Record(r);
      // One band paints every step itself.
      if (n == 1) {
        replay.ReplayRecord(record);
        band.done.store(r + 1, std::memory_order_release);
        continue;
      }
      while (!Ready(r) && !Cancelled())
        if (!WorkOutPiece()) std::this_thread::yield();
      if (!Ready(r)) break;
      const RecordRuns& runs = slots[std::size_t(r % RecordsAhead)];
      if (record.Paint.Dilution == 0) {
        MergingOpaqueRuns pixelRuns(surface, PaletteRgb(record.Paint.Red, record.Paint.Green, record.Paint.Blue),
                                    stripTop);
        ReplayInBand(replay, record, runs, worker, pixelRuns);
      } else {
        MixingRuns pixelRuns(surface, MixPaintOf(record.Paint), stripTop);
        ReplayInBand(replay, record, runs, worker, pixelRuns);
      }
      band.done.store(r + 1, std::memory_order_release);
    }
    band.end.completed = band.done.load() == total;
    band.end.history = replay.History();
    band.end.strokeJoined = replay.StrokeJoined();
    band.end.delta = replay.Delta();
    band.dirty = bandPixels.TakeDirty();
  }
};

}  // namespace

int ReplayThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

ReplayEnd ReplayInBands(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, std::int16_t strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  long work = 0;
  std::vector<RecordStart> starts = RecordStarts(picture, strokeJoined, work);
  // A band of fewer than 8 rows would repeat the start dabs for too little painting.
  const int useful = control.threads > 0
                         ? control.threads
                         : int(std::min<long>(ReplayThreadCount(), std::max<long>(1, work / WorkPerThread)));
  const int n = std::clamp(std::min(useful, std::max(1, int{stripTop}) / 8), 1, std::max(1, pixels.Height()));
  std::vector<Band> bands(static_cast<std::size_t>(n));
  CutBands(bands, stripTop, pixels.Height());

  Job job{pixels, discs, stripTop, picture, strokeJoined, delta, control.cancel, bands, std::move(starts),
          {},     {},    {},       {}};
  if (n > 1) job.slots.resize(std::size_t(std::min(RecordsAhead, picture.Count())));
  job.bandRows.bandOf.resize(std::size_t(std::max(0, pixels.Height())));
  for (int b = 0; b < n; ++b) {
    job.bandRows.top.push_back(bands[std::size_t(b)].top);
    for (int y = bands[std::size_t(b)].top; y < bands[std::size_t(b)].bottom; ++y)
      job.bandRows.bandOf[std::size_t(y)] = b;
  }
  job.bandRows.top.push_back(pixels.Height());

  const int total = picture.Count();
  const auto slowest = [&] {
    int done = total;
    for (const Band& b : bands) done = std::min(done, b.done.load(std::memory_order_relaxed));
    return done;
  };
  std::mutex mutex;
  std::condition_variable finished;
  int running = n;
  std::vector<std::thread> threads;
  // One band with no one waiting for progress: a thread would only add its start to the time.
  const bool here = n == 1 && !control.progress;
  if (here) {
    job.Run(0);
    running = 0;
  }
  threads.reserve(std::size_t(n));
  for (int w = 0; w < n && !here; ++w) {
    threads.emplace_back([&, w] {
      job.Run(w);
      const std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return running == 0; })) {
      if (!control.progress) continue;
      lock.unlock();
      control.progress(slowest(), total);
      lock.lock();
    }
  }
  for (std::thread& t : threads) t.join();

  ReplayEnd end = bands.front().end;
  for (const Band& b : bands) {
    end.completed = end.completed && b.end.completed;
    pixels.MarkDirty(b.dirty);
  }
  if (control.progress) control.progress(slowest(), total);
  return end;
}

}  // namespace pelluma
