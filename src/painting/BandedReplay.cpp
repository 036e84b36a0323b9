#include "painting/BandedReplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "painting/BandRuns.h"
#include "painting/PictureReplay.h"
#include "painting/ReplayWorkers.h"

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
  int pieces = 0;  // the pieces that hold its engine steps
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

// The history and StrokeJoined each record starts with (they depend on the points alone) and
// the pieces its steps lie in. `work` receives a rough measure of the painting: the steps, each
// weighed by its brush size.
std::vector<RecordStart> RecordStarts(const PictureDocument& picture, std::int16_t strokeJoined, long& work) {
  std::vector<RecordStart> starts(static_cast<std::size_t>(picture.Count()));
  RecordStart state{{}, strokeJoined};
  work = 0;
  for (int i = 0; i < picture.Count(); ++i) {
    RecordStart& start = starts[std::size_t(i)] = state;
    const long weight = 8 + picture.Record(i).Paint.BrushSize;
    int lastStep = -1;
    WalkRecord(
        picture.Record(i), state.history, state.strokeJoined, [](std::int16_t, std::int16_t) {},
        [&](int index, std::int16_t, std::int16_t) { work += weight, lastStep = index; });
    // A 1-pixel brush's steps are painted by the bands themselves.
    if (picture.Record(i).Paint.BrushSize != 1) start.pieces = lastStep / RecordRuns::PieceEntries + 1;
  }
  return starts;
}

// The banded replay's fixed cost (waking the workers, working out the runs apart from painting
// them) is worth paying from about this much work on; below it one band paints everything.
constexpr long BandedWork = 100000;
// Work per band beyond that.
constexpr long WorkPerThread = 8000;

struct Job {
  PixelArray& pixels;
  const DiscTable& discs;
  std::int16_t stripTop;
  const PictureDocument& picture;
  std::int16_t strokeJoined;
  SegmentDelta delta;
  const std::atomic<bool>* cancel;
  ReplaySnapshots* snapshots;
  std::vector<Band>& bands;
  std::vector<RecordStart> starts;
  std::vector<RecordRuns> slots;  // record r's runs are in slot r mod RecordsAhead
  std::vector<int> firstTask;     // piece p of record r is task firstTask[r] + p; one entry more than records
  std::vector<std::atomic<int>> piecesDone;  // per record
  std::atomic<int> nextTask{0};              // tasks are handed out in order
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
  void ReplayInBand(PictureReplay& replay, int r, const RecordRuns& runs, int band, Runs& pixelRuns) {
    const StrokeRecord& record = picture.Record(r);
    BandRunReader reader(runs, starts[std::size_t(r)].pieces, band);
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
    if (task >= firstTask.back()) return false;
    const int record = int(std::upper_bound(firstTask.begin(), firstTask.end(), task) - firstTask.begin()) - 1;
    if (record - RecordsAhead >= SlowestBand()) return false;
    if (!nextTask.compare_exchange_weak(task, task + 1, std::memory_order_relaxed)) return true;
    RecordEngineRuns(record, task - firstTask[std::size_t(record)], slots[std::size_t(record % RecordsAhead)]);
    piecesDone[std::size_t(record)].fetch_add(1, std::memory_order_release);
    return true;
  }

  bool Ready(int record) const {
    return piecesDone[std::size_t(record)].load(std::memory_order_acquire) == starts[std::size_t(record)].pieces;
  }

  void Snapshot(int records, int worker, const Band& band, const PixelArray& bandPixels, const PictureReplay& replay) {
    if (!snapshots || !snapshots->Wants(records)) return;
    snapshots->TakeRows(records, bandPixels, band.top, band.bottom);
    if (worker == 0) snapshots->TakeState(records, replay.History(), replay.StrokeJoined(), replay.Delta());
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
        Snapshot(r + 1, worker, band, bandPixels, replay);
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
        ReplayInBand(replay, r, runs, worker, pixelRuns);
      } else {
        MixingRuns pixelRuns(surface, MixPaintOf(record.Paint), stripTop);
        ReplayInBand(replay, r, runs, worker, pixelRuns);
      }
      Snapshot(r + 1, worker, band, bandPixels, replay);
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

#if PELLUMA_SINGLE_THREAD
// A build without threads (the web page) replays in one band on the calling thread.
int ReplayThreadCount() { return 1; }
constexpr bool SingleThread = true;
#else
int ReplayThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }
constexpr bool SingleThread = false;
#endif

ReplayEnd ReplayInBands(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, std::int16_t strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  long work = 0;
  std::vector<RecordStart> starts = RecordStarts(picture, strokeJoined, work);
  // A band of fewer than 8 rows would repeat the start dabs for too little painting.
  const int useful = control.threads > 0 ? control.threads
                     : work < BandedWork ? 1
                                         : int(std::min<long>(ReplayThreadCount(), work / WorkPerThread));
  const int n =
      SingleThread ? 1 : std::clamp(std::min(useful, std::max(1, int{stripTop}) / 8), 1, std::max(1, pixels.Height()));
  std::vector<Band> bands(static_cast<std::size_t>(n));
  CutBands(bands, stripTop, pixels.Height());

  Job job{pixels,
          discs,
          stripTop,
          picture,
          strokeJoined,
          delta,
          control.cancel,
          control.snapshots,
          bands,
          std::move(starts),
          {},
          {},
          {},
          {},
          {}};
  if (n > 1) {
    job.slots.resize(std::size_t(std::min(RecordsAhead, picture.Count())));
    job.firstTask.push_back(0);
    for (const RecordStart& start : job.starts) job.firstTask.push_back(job.firstTask.back() + start.pieces);
    job.piecesDone = std::vector<std::atomic<int>>(job.starts.size());
  }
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
  // One band with no one waiting for progress runs here: handing it over would only add latency.
  if (n == 1 && (!control.progress || SingleThread)) {
    job.Run(0);
    if (control.progress) control.progress(slowest(), total);
  } else {
    ReplayWorkers::Shared().RunTogether(
        n, [&](int w) { job.Run(w); },
        [&] {
          if (control.progress) control.progress(slowest(), total);
        });
  }

  ReplayEnd end = bands.front().end;
  for (const Band& b : bands) {
    end.completed = end.completed && b.end.completed;
    pixels.MarkDirty(b.dirty);
  }
  if (control.progress) control.progress(slowest(), total);
  return end;
}

}  // namespace pelluma
