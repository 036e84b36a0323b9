#include "painting/BandedReplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engines/EngineRuns.h"
#include "engines/EvenSegmentEngine.h"
#include "engines/OddSegmentEngine.h"
#include "painting/BandRuns.h"
#include "painting/PictureReplay.h"
#include "painting/ReplayWorkers.h"
#include "painting/UsableCores.h"

namespace pelluma {
namespace {

// Every thread replays all records in its own band, applying its share of the records' engine
// runs in place of the engine calls. The runs are worked out piece by piece (a piece is part of
// one record) by whichever thread has nothing to paint, ahead of the slowest band by at most
// this much work (see RecordStarts) beyond its record, and by as many records as there are
// slots to hold them; every slot keeps the room its last record took. Both bound the memory
// the runs take (about 1.5 MB per million of work). A picture of small records may then run
// far ahead, so that a band whose thread the system holds back a while stops no one soon.
constexpr long WorkAhead = 1600000;
int SlotsFor(long work, int records) {
  const long average = std::max(1L, work / std::max(1, records));
  return int(std::clamp(WorkAhead / average + 2, 16L, 256L));
}

// A step farther than this in either axis may wrap a 16-bit coordinate on its way (a 1-pixel
// stretch is worked out in 16 bits): it is taken to reach every row.
constexpr int FarthestPlainStep = 30000;

// Rows lo .. hi: the only ones a step or a dab may paint.
struct RowReach {
  int lo, hi;
  bool Misses(int top, int bottom) const { return hi < top || lo >= bottom; }
};
// No run of an engine step lies further than its dab's radius and two pixels from the box of
// the step's two points (EngineContractTest checks it), a dab or a 1-pixel stretch not even that
// far: a brush's reach, its size and two rows more, keeps a margin.
int ReachOf(const StrokePaint& paint) { return std::max<int>(ShapeOf(paint.BrushSize).Size, 1) + 2; }
// A joined step from `from` to (X, Y), or the dab an unjoined step or a start stamps at (X, Y).
RowReach StepRows(bool joined, HistoryPoint from, int X, int Y, int reach) {
  if (!joined) return {Y - reach, Y + reach};
  if (std::abs(X - from.x) > FarthestPlainStep || std::abs(Y - from.y) > FarthestPlainStep)
    return {INT_MIN / 2, INT_MAX / 2};
  return {std::min<int>(Y, from.y) - reach, std::max<int>(Y, from.y) + reach};
}

// The state before a piece of a record's entries (RecordRuns::PieceEntries of them) and the
// rows the piece may paint: a band passes by the pieces that miss its rows.
struct PieceStart {
  StrokeHistory history;
  bool strokeJoined = false;
  RowReach rows{INT_MAX, INT_MIN};
};

struct RecordStart {
  StrokeHistory history;
  bool strokeJoined = false;
  SegmentDelta delta;
  int pieces = 0;                        // the pieces that hold its engine steps
  int firstPiece = 0, entryPieces = 0;   // its PieceStarts: the pieces up to its last entry
  long workBefore = 0, workThrough = 0;  // the work of the records before it, and with it
  // Rows outside rowLo .. rowHi take no paint of the record: a band that holds none of them
  // passes the record by, taking the state the record leaves from the next start.
  int rowLo = INT_MAX, rowHi = INT_MIN;
  bool Touches(int top, int bottom) const { return rowLo < bottom && rowHi >= top; }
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

// What a joined opaque step no longer than its dab is worth to the bands, against a watery
// step of its brush: the serial replay joins such steps' runs line by line (the cap rows of a
// big dab many lines at once) and fills each line once per record, which the bands, handed the
// runs one by one, do at several times its cost. Only many such steps in many pieces, as a big
// brush's 1-pixel steps make, are worth sharing out.
constexpr long MergedOpaqueShare = 8;

// A rough measure of the painting a step gives the bands to share: its brush size, a merged
// opaque step far less.
long StepWork(const StrokePaint& paint, bool joined, HistoryPoint from, std::int16_t X, std::int16_t Y) {
  const long weight = 8 + paint.BrushSize;
  const bool merged = paint.Dilution == 0 && paint.BrushSize != 1 && joined &&
                      std::max(std::abs(X - from.x), std::abs(Y - from.y)) <= ShapeOf(paint.BrushSize).Size;
  return merged ? weight / MergedOpaqueShare : weight;
}

// The StepWork of all the picture's steps.
long ReplayWork(const PictureDocument& picture, bool strokeJoined) {
  StrokeHistory history;
  long work = 0;
  for (int i = 0; i < picture.Count(); ++i) {
    const StrokeRecord& record = picture.Record(i);
    WalkRecord(
        record, history, strokeJoined, [](int, std::int16_t, std::int16_t) {},
        [&](int, std::int16_t X, std::int16_t Y) {
          work += StepWork(record.Paint, strokeJoined, history.Prev1, X, Y);
        });
  }
  return work;
}

// The state each record starts with (history, StrokeJoined and SegmentDelta depend on the
// points alone), the rows it may paint and the pieces its steps lie in; one entry more than
// records, the state after the last; `pieceStarts` receives every record's pieces in turn. The
// StepWork of the records before each record and with it goes to workBefore and workThrough.
std::vector<RecordStart> RecordStarts(const PictureDocument& picture, bool strokeJoined, SegmentDelta delta, int height,
                                      std::vector<PieceStart>& pieceStarts) {
  std::vector<RecordStart> starts(static_cast<std::size_t>(picture.Count()) + 1);
  RecordStart state{{}, strokeJoined, delta};
  long work = 0;
  for (int i = 0; i < picture.Count(); ++i) {
    RecordStart& start = starts[std::size_t(i)] = state;
    start.workBefore = work;
    const StrokePaint& paint = picture.Record(i).Paint;
    const bool pixel = paint.BrushSize == 1;
    const int reach = ReachOf(paint);
    start.firstPiece = int(pieceStarts.size());
    // Entry `index` may paint `rows`: so may its record and its piece.
    const auto reaches = [&](int index, RowReach rows) {
      start.rowLo = std::min(start.rowLo, rows.lo), start.rowHi = std::max(start.rowHi, rows.hi);
      for (const int piece = index / RecordRuns::PieceEntries; start.entryPieces <= piece; ++start.entryPieces)
        pieceStarts.push_back({state.history, state.strokeJoined});
      RowReach& own = pieceStarts.back().rows;
      own.lo = std::min(own.lo, rows.lo), own.hi = std::max(own.hi, rows.hi);
    };
    int lastStep = -1;
    WalkRecord(
        picture.Record(i), state.history, state.strokeJoined,
        [&](int index, std::int16_t X, std::int16_t Y) { reaches(index, StepRows(false, {}, X, Y, reach)); },
        [&](int index, std::int16_t X, std::int16_t Y) {
          const HistoryPoint from = state.history.Prev1;
          const bool joined = state.strokeJoined;
          reaches(index, StepRows(joined, from, X, Y, reach));
          if (pixel && joined) state.delta = {std::int16_t(X - from.x), std::int16_t(Y - from.y)};
          work += StepWork(paint, joined, from, X, Y), lastStep = index;
        });
    // A 1-pixel brush's steps are painted by the bands themselves, and a record that paints
    // no row of the client area needs no runs.
    if (!pixel && start.Touches(0, height)) start.pieces = lastStep / RecordRuns::PieceEntries + 1;
    start.workThrough = work;
  }
  starts.back() = state;
  starts.back().workBefore = starts.back().workThrough = work;
  return starts;
}

// The banded replay's fixed cost (waking the workers, working out the runs apart from painting
// them) is worth paying from about this much work on; below it one band paints everything.
constexpr long BandedWork = 100000;
// Work per band beyond that.
constexpr long WorkPerThread = 8000;

// The bands for `work` on `threads` threads; told: the caller chose the thread count. A band of
// fewer than 8 rows would repeat the start dabs for too little painting.
int BandsFor(long work, int threads, bool told, std::int16_t stripTop, int height) {
  const int useful = told || threads == 1 ? threads
                     : work < BandedWork  ? 1
                                          : int(std::min<long>(threads, work / WorkPerThread));
  return std::clamp(std::min(useful, std::max(1, int{stripTop}) / 8), 1, std::max(1, height));
}

struct Job {
  PixelArray& pixels;
  const DiscTable& discs;
  std::int16_t stripTop;
  const PictureDocument& picture;
  bool strokeJoined;
  SegmentDelta delta;
  const std::atomic<bool>* cancel;
  ReplaySnapshots* snapshots;
  std::vector<Band>& bands;
  std::vector<RecordStart> starts;
  std::vector<PieceStart> pieceStarts;
  std::vector<RecordRuns> slots;  // record r's runs are in slot r mod slots.size()
  std::vector<int> firstTask;     // piece p of record r is task firstTask[r] + p; one entry more than records
  std::vector<std::atomic<int>> piecesDone;  // per record
  std::atomic<int> nextTask{0};              // tasks are handed out in order
  // Moves on whenever a record's runs are all worked out, the slowest band finishes a record
  // (which may free a slot) or a band stops: a band with nothing to do sleeps on it until there
  // may be. Waking every sleeper on every piece and every band's record cost more than the
  // painting on a busy machine.
  std::atomic<std::uint32_t> news{0};
  BandRows bandRows;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  // The engine steps of one piece of a record, run once with runs that go to the bands' lists.
  void RecordEngineRuns(int record, int piece, RecordRuns& out) {
    const StrokeRecord& r = picture.Record(record);
    BandRunRecorder recorder(pixels.Width(), pixels.Height(), stripTop, bandRows, out.pieces[std::size_t(piece)]);
    const RecordStart& start = starts[std::size_t(record)];
    if (r.Paint.BrushSize == 1 || piece >= start.entryPieces) return;
    PieceStart s = pieceStarts[std::size_t(start.firstPiece + piece)];
    const DabShape shape = ShapeOf(r.Paint.BrushSize);
    const DiscRow& row = discs[(shape.Size - 1) / 2];
    const int lo = piece * RecordRuns::PieceEntries, hi = std::min(lo + RecordRuns::PieceEntries, PointBufferSize);
    WalkEntries(
        r, lo, hi, s.history, s.strokeJoined, [](int, std::int16_t, std::int16_t) {},
        [&](int index, std::int16_t X, std::int16_t Y) {
          if (!s.strokeJoined) return;
          recorder.BeginStep(index);
          std::int16_t size = shape.Size;
          const StepPoints step = StepOf(s.history, X, Y);
          const EngineResult result = shape.Size % 2 == 1 ? OddSegmentEngine(recorder, step, size, stripTop, row)
                                                          : EvenSegmentEngine(recorder, step, size, stripTop, row);
          out.stampDab[std::size_t(index)] = result == EngineResult::StampDab ? 1 : 0;
        });
    // A list keeps its room for the next record in its slot, but never much more than this
    // one needed: otherwise every list would grow to the most any record ever put in it, and
    // a long picture's runs would take hundreds of megabytes.
    for (BandRunList& list : out.pieces[std::size_t(piece)]) {
      if (list.runs.capacity() > 2 * list.runs.size() + 32) list.runs.shrink_to_fit();
      if (list.capLines.capacity() > 2 * list.capLines.size() + 32) list.capLines.shrink_to_fit();
    }
  }

  // One record in one band: the steps' engine runs come from the record's lists. A piece or a
  // step whose reach misses the band's rows is passed by (a piece's walk starts from the state
  // before it, and the state the record leaves is taken from the next start), and so is a
  // joined step of a dab with no runs in the band and no full dab to stamp.
  // apply(index, reader) hands the step's runs in the band to the pixels.
  template <class Apply>
  void ReplayInBand(PictureReplay& replay, int r, const RecordRuns& runs, const Band& band, int b, Apply&& apply) {
    const StrokeRecord& record = picture.Record(r);
    BandRunReader reader(runs, starts[std::size_t(r)].pieces, b);
    const bool dabs = record.Paint.BrushSize != 1;
    const int reach = ReachOf(record.Paint);
    const auto skip = [&](int index) {
      const PointEntry at = record.Points[std::size_t(index)];
      const bool joined = replay.StrokeJoined();
      if (StepRows(joined, replay.History().Prev1, at.x, at.y, reach).Misses(band.top, band.bottom)) return true;
      return dabs && joined && !runs.stampDab[std::size_t(index)] && !reader.Holds(index);
    };
    const auto engine = [&](int index) {
      apply(index, reader);
      return runs.stampDab[std::size_t(index)] ? EngineResult::StampDab : EngineResult::Done;
    };
    const RecordStart& start = starts[std::size_t(r)];
    for (int p = 0; p < start.entryPieces; ++p) {
      const PieceStart& piece = pieceStarts[std::size_t(start.firstPiece + p)];
      if (piece.rows.Misses(band.top, band.bottom)) continue;
      replay.CarryOn(piece.history, piece.strokeJoined, replay.Delta());
      const int first = p * RecordRuns::PieceEntries;
      replay.ReplayEntries(record, first, std::min(first + RecordRuns::PieceEntries, PointBufferSize), skip, engine);
    }
    const RecordStart& next = starts[std::size_t(r) + 1];
    replay.CarryOn(next.history, next.strokeJoined, next.delta);
  }

  // Record r in the band `worker`, with its runs. As in the serial replay, an opaque record's
  // short steps join their runs line by line and its long ones paint straight: merged, a long
  // step's lines would only be waiting to be filled once, and the record's end would pass over
  // every line between them.
  void PaintRecord(PictureReplay& replay, DrawingSurface& surface, int r, int worker) {
    const Band& band = bands[std::size_t(worker)];
    const StrokeRecord& record = picture.Record(r);
    const RecordRuns& runs = slots[std::size_t(r) % slots.size()];
    const StrokePaint& paint = record.Paint;
    if (paint.Dilution == 0) {
      const Colour colour = PaletteRgb(paint.Red, paint.Green, paint.Blue);
      const int size = ShapeOf(paint.BrushSize).Size;
      MergingOpaqueRuns merged(surface, colour, stripTop);
      OpaqueRuns straight(surface, colour, stripTop);
      ReplayInBand(replay, r, runs, band, worker, [&](int index, BandRunReader& reader) {
        const PointEntry at = record.Points[std::size_t(index)];
        const HistoryPoint from = replay.History().Prev1;
        if (std::max(std::abs(at.x - from.x), std::abs(at.y - from.y)) <= size) return reader.Apply(index, merged);
        reader.Apply(index, straight);
      });
    } else {
      MixingRuns pixelRuns(surface, MixPaintOf(paint), stripTop);
      ReplayInBand(replay, r, runs, band, worker,
                   [&](int index, BandRunReader& reader) { reader.Apply(index, pixelRuns); });
    }
  }

  int SlowestBand() const {
    int done = INT_MAX;
    for (const Band& b : bands) done = std::min(done, b.done.load(std::memory_order_seq_cst));
    return done;
  }

  // Works out the next piece if its record may take its slot (every band is past the record
  // that held it before); false when there is nothing to do now.
  bool WorkOutPiece() {
    int task = nextTask.load(std::memory_order_relaxed);
    if (task >= firstTask.back()) return false;
    const int record = int(std::upper_bound(firstTask.begin(), firstTask.end(), task) - firstTask.begin()) - 1;
    const int slowest = SlowestBand();
    if (record - int(slots.size()) >= slowest) return false;
    if (record > slowest &&
        starts[std::size_t(record)].workThrough - starts[std::size_t(slowest)].workBefore > WorkAhead)
      return false;
    if (!nextTask.compare_exchange_weak(task, task + 1, std::memory_order_relaxed)) return true;
    RecordEngineRuns(record, task - firstTask[std::size_t(record)], slots[std::size_t(record) % slots.size()]);
    const int done = piecesDone[std::size_t(record)].fetch_add(1, std::memory_order_acq_rel) + 1;
    if (done == starts[std::size_t(record)].pieces) Tell();
    return true;
  }

  void Tell() {
    news.fetch_add(1, std::memory_order_release);
    news.notify_all();
  }

  // Works out pieces until record r's are all there; sleeps while there is none to take.
  void WaitFor(int r) {
    for (;;) {
      const std::uint32_t seen = news.load(std::memory_order_acquire);
      if (Ready(r) || Cancelled()) return;
      if (!WorkOutPiece()) news.wait(seen, std::memory_order_acquire);
    }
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
      // One band paints every step itself.
      if (n == 1) {
        replay.ReplayRecord(picture.Record(r));
        Snapshot(r + 1, worker, band, bandPixels, replay);
        band.done.store(r + 1, std::memory_order_release);
        continue;
      }
      if (starts[std::size_t(r)].Touches(band.top, band.bottom)) {
        WaitFor(r);
        if (!Ready(r)) break;
        PaintRecord(replay, surface, r, worker);
      } else {
        const RecordStart& next = starts[std::size_t(r) + 1];
        replay.CarryOn(next.history, next.strokeJoined, next.delta);
      }
      Snapshot(r + 1, worker, band, bandPixels, replay);
      // Only the slowest band's progress frees a slot or lets the runs run further ahead. Of two
      // bands that leave the same record at once, one at least sees the other's count here.
      band.done.store(r + 1, std::memory_order_seq_cst);
      if (SlowestBand() > r) Tell();
    }
    // A band that stops (cancelled) wakes those waiting for it.
    Tell();
    band.end.completed = band.done.load() == total;
    band.end.history = replay.History();
    band.end.strokeJoined = replay.StrokeJoined();
    band.end.delta = replay.Delta();
    band.dirty = bandPixels.TakeDirty();
  }
};

}  // namespace

namespace {
std::atomic<int> chosenThreads{0};
}  // namespace

#if PELLUMA_SINGLE_THREAD
// A build without threads (the web page) replays in one band on the calling thread.
constexpr bool SingleThread = true;
#else
constexpr bool SingleThread = false;
#endif

int ReplayBandCount(const PictureDocument& picture, std::int16_t stripTop, int height, int threads) {
  const long work = threads > 1 ? ReplayWork(picture, 0) : 0;
  return BandsFor(work, threads, false, stripTop, height);
}

int ReplayThreadCount() {
  if (SingleThread) return 1;
  const int chosen = chosenThreads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : UsableCores();
}

void ChooseReplayThreads(int threads) { chosenThreads.store(std::max(0, threads), std::memory_order_relaxed); }

ReplayEnd ReplayInBands(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, bool strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  const int threads = SingleThread          ? 1
                      : control.threads > 0 ? control.threads
                                            : std::min(ReplayThreadCount(), FreeCores());
  // One band is the serial replay: the records' starts and the runs' lists are not needed.
  const long work = threads > 1 ? ReplayWork(picture, strokeJoined) : 0;
  const int n = BandsFor(work, threads, control.threads > 0, stripTop, pixels.Height());
  std::vector<RecordStart> starts;
  std::vector<PieceStart> pieceStarts;
  if (n > 1) starts = RecordStarts(picture, strokeJoined, delta, pixels.Height(), pieceStarts);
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
          std::move(pieceStarts),
          {},
          {},
          {},
          {},
          {},
          {}};
  if (n > 1) {
    job.slots.resize(std::size_t(std::min(SlotsFor(work, picture.Count()), picture.Count())));
    job.firstTask.push_back(0);
    for (int r = 0; r < picture.Count(); ++r)
      job.firstTask.push_back(job.firstTask.back() + job.starts[std::size_t(r)].pieces);
    job.piecesDone = std::vector<std::atomic<int>>(std::size_t(picture.Count()));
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
  } else {
    ReplayWorkers::Shared().RunTogether(
        n, [&](int w) { job.Run(w); },
        [&] {
          if (control.progress) control.progress(slowest(), total);
        });
  }

  ReplayEnd end = bands.front().end;
  end.bands = n;
  for (const Band& b : bands) {
    end.completed = end.completed && b.end.completed;
    pixels.MarkDirty(b.dirty);
  }
  if (control.progress) control.progress(slowest(), total);
  return end;
}

}  // namespace pelluma
