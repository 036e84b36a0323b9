#include "painting/BandedReplay.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "painting/BandCuts.h"
#include "painting/PictureReplay.h"
#include "painting/ReplayWorkers.h"
#include "painting/UsableCores.h"

namespace pelluma {
namespace {

// A step farther than this in either axis may wrap a 16-bit coordinate on its way (a 1-pixel
// stretch is worked out in 16 bits): it is taken to reach every row.
constexpr int FarthestPlainStep = 30000;

// Rows lo .. hi: the only ones a step or a dab may paint.
struct RowReach {
  int lo, hi;
  bool Misses(int top, int bottom) const { return hi < top || lo >= bottom; }
  void Take(RowReach r) { lo = std::min(lo, r.lo), hi = std::max(hi, r.hi); }
};
constexpr RowReach EveryRow{INT_MIN / 2, INT_MAX / 2};

// No run of an engine step lies further than its dab's radius and two pixels from the box of
// the step's two points (EngineContractTest checks it), and a dab or a 1-pixel stretch not even
// that far.
int ReachOf(const StrokePaint& paint) { return std::max<int>(ShapeOf(paint.BrushSize).Size, 1) / 2 + 2; }
// A joined step from `from` to (X, Y), or the dab an unjoined step or a start stamps at (X, Y).
RowReach StepRows(bool joined, HistoryPoint from, int X, int Y, int reach) {
  if (!joined) return {Y - reach, Y + reach};
  if (std::abs(X - from.x) > FarthestPlainStep || std::abs(Y - from.y) > FarthestPlainStep) return EveryRow;
  return {std::min<int>(Y, from.y) - reach, std::max<int>(Y, from.y) + reach};
}

// What a joined opaque step no longer than its dab is worth to the bands, against a watery
// step of its brush: the serial replay joins such steps' runs line by line and fills each line
// once per record, while every band it reaches works out the step's lines again. Only many such
// steps in many records, as a big brush's 1-pixel steps make, are worth sharing out.
constexpr long MergedOpaqueShare = 8;

// A rough measure of the painting a step gives the bands to share: its brush size, a merged
// opaque step far less.
long StepWork(const StrokePaint& paint, bool joined, HistoryPoint from, std::int16_t X, std::int16_t Y) {
  const long weight = 8 + paint.BrushSize;
  const bool merged = paint.Dilution == 0 && paint.BrushSize != 1 && joined &&
                      std::max(std::abs(X - from.x), std::abs(Y - from.y)) <= ShapeOf(paint.BrushSize).Size;
  return merged ? weight / MergedOpaqueShare : weight;
}

// The painting per row of the canvas, as the bands are cut by it: each step's work spread
// evenly over the rows it reaches, kept as differences from row to row while it is gathered.
class RowWork {
 public:
  explicit RowWork(int rows) : change_(std::size_t(rows) + 1) {}
  void Add(RowReach reach, long work) {
    const int rows = int(change_.size()) - 1;
    const int lo = std::max(reach.lo, 0), hi = std::min(reach.hi, rows - 1);
    if (lo > hi) return;
    // A step partly off the canvas does only its rows' part of the work on it.
    const long perRow = std::max(1L, long(work * 16 / (long{reach.hi} - reach.lo + 1)));
    change_[std::size_t(lo)] += perRow;
    change_[std::size_t(hi) + 1] -= perRow;
  }
  void Merge(const RowWork& other) {
    for (std::size_t i = 0; i < change_.size(); ++i) change_[i] += other.change_[i];
  }
  std::vector<long> PerRow() const {
    std::vector<long> rows(change_.size() - 1);
    long running = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = running += change_[i];
    return rows;
  }

 private:
  std::vector<long> change_;
};

// What a band needs of a record before it replays it, worked out from the record alone: the
// rows its steps and dabs may paint and the work they are. A record that opens with a start
// code depends on nothing before it but the last 1-pixel delta, so the state it leaves is known
// too: a band none of whose rows it reaches takes that state and passes the record by. Any
// other record may reach every row and is walked by every band.
struct RecordSummary {
  RowReach rows{INT_MAX, INT_MIN};
  bool opensStroke = false;
  StrokeHistory history;
  bool strokeJoined = false;
  bool setsDelta = false;  // a joined 1-pixel step leaves `delta`; else the delta passes through
  SegmentDelta delta;
  long work = 0;
};

RecordSummary Summarise(const StrokeRecord& record, RowWork& rowWork) {
  RecordSummary s;
  const EntryKind first = ClassifyEntry(record.Points[0]);
  s.opensStroke = first == EntryKind::DabStart || first == EntryKind::JoinedStart;
  if (!s.opensStroke) s.rows = EveryRow;
  const StrokePaint& paint = record.Paint;
  const bool pixel = paint.BrushSize == 1;
  const int reach = ReachOf(paint);
  const auto reaches = [&](RowReach rows, long work) {
    s.rows.Take(rows);
    s.work += work;
    rowWork.Add(rows, work);
  };
  WalkRecord(
      record, s.history, s.strokeJoined,
      [&](int, std::int16_t X, std::int16_t Y) { reaches(StepRows(false, {}, X, Y, reach), 8 + paint.BrushSize); },
      [&](int, std::int16_t X, std::int16_t Y) {
        const HistoryPoint from = s.history.Prev1;
        const bool joined = s.strokeJoined;
        reaches(StepRows(joined, from, X, Y, reach), StepWork(paint, joined, from, X, Y));
        if (pixel && joined) s.setsDelta = true, s.delta = {std::int16_t(X - from.x), std::int16_t(Y - from.y)};
      });
  return s;
}

// From this many records on, the records are summarised on all the replay's threads.
constexpr int SummariseTogetherFrom = 512;
constexpr int SummaryChunk = 64;

struct Summaries {
  std::vector<RecordSummary> records;
  std::vector<long> rowWork;  // per canvas row
  long work = 0;
};

Summaries Summarise(const PictureDocument& picture, int canvasRows, int threads) {
  Summaries out;
  const int total = picture.Count();
  out.records.resize(std::size_t(total));
  RowWork rowWork(canvasRows);
  if (threads <= 1 || total < SummariseTogetherFrom) {
    for (int r = 0; r < total; ++r) out.records[std::size_t(r)] = Summarise(picture.Record(r), rowWork);
  } else {
    std::atomic<int> next{0};
    std::mutex merging;
    ReplayWorkers::Shared().RunTogether(
        threads,
        [&](int) {
          RowWork own(canvasRows);
          for (int chunk; (chunk = next.fetch_add(SummaryChunk, std::memory_order_relaxed)) < total;)
            for (int r = chunk; r < std::min(total, chunk + SummaryChunk); ++r)
              out.records[std::size_t(r)] = Summarise(picture.Record(r), own);
          const std::lock_guard lock(merging);
          rowWork.Merge(own);
        },
        [] {});
  }
  for (const RecordSummary& s : out.records) out.work += s.work;
  out.rowWork = rowWork.PerRow();
  return out;
}

// The banded replay's fixed cost (waking the workers, every band walking the records) is worth
// paying from about this much work on; below it one band paints everything.
constexpr long BandedWork = 100000;
// Work per band beyond that.
constexpr long WorkPerThread = 8000;
// A band of fewer rows would repeat the steps that reach it for too little painting.
constexpr int FewestBandRows = 8;

// The bands for `work` on `threads` threads; told: the caller chose the thread count.
int BandsFor(long work, int threads, bool told, std::int16_t stripTop, int height) {
  const int useful = told || threads == 1 ? threads
                     : work < BandedWork  ? 1
                                          : int(std::min<long>(threads, work / WorkPerThread));
  return std::clamp(std::min(useful, std::max(1, int{stripTop}) / FewestBandRows), 1, std::max(1, height));
}

struct Band {
  int top = 0, bottom = 0;
  std::atomic<int> done{0};
  ReplayEnd end;
  PixelArray::Rect dirty;
};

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
  const std::vector<RecordSummary>& summaries;  // empty for one band

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void Snapshot(int records, int worker, const Band& band, const PixelArray& bandPixels, const PictureReplay& replay) {
    if (!snapshots || !snapshots->Wants(records)) return;
    snapshots->TakeRows(records, bandPixels, band.top, band.bottom);
    if (worker == 0) snapshots->TakeState(records, replay.History(), replay.StrokeJoined(), replay.Delta());
  }

  // Record r on the band's rows only: the engines clip their lines to the band, and the steps
  // whose reach misses it are passed by (a 1-pixel step is cheap enough to take, and leaves the
  // delta as the serial replay does). A record that opens a stroke and reaches none of the
  // band's rows is passed by whole.
  void ReplayInBand(PictureReplay& replay, int r, const Band& band) {
    const StrokeRecord& record = picture.Record(r);
    const RecordSummary& s = summaries[std::size_t(r)];
    if (s.opensStroke && s.rows.Misses(band.top, band.bottom)) {
      replay.CarryOn(s.history, s.strokeJoined, s.setsDelta ? s.delta : replay.Delta());
      return;
    }
    if (record.Paint.BrushSize == 1) return replay.ReplayRecord(record);
    const int reach = ReachOf(record.Paint);
    replay.ReplayRecord(record, [&](int index) {
      const PointEntry at = record.Points[std::size_t(index)];
      return StepRows(replay.StrokeJoined(), replay.History().Prev1, at.x, at.y, reach).Misses(band.top, band.bottom);
    });
  }

  void Run(int worker) {
    const int total = picture.Count();
    Band& band = bands[std::size_t(worker)];
    PixelArray bandPixels = PixelArray::Band(pixels, band.top, band.bottom);
    DrawingSurface surface(bandPixels);
    PictureReplay replay({surface, discs, stripTop}, strokeJoined, delta);
    replay.StartPicture();
    for (int r = 0; r < total && !Cancelled(); ++r) {
      if (summaries.empty()) {
        replay.ReplayRecord(picture.Record(r));
      } else {
        ReplayInBand(replay, r, band);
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

// Band i's rows: the canvas rows above StripTop as `tops` cuts them; the last band also takes
// the rows below, where 1-pixel points may land.
std::vector<Band> CutBands(const std::vector<int>& tops, int height) {
  std::vector<Band> bands(tops.size() - 1);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    bands[i].top = tops[i];
    bands[i].bottom = i + 1 == bands.size() ? height : tops[i + 1];
  }
  return bands;
}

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
  const long work = threads > 1 ? Summarise(picture, std::clamp(int{stripTop}, 0, height), 1).work : 0;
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
  const int threads = SingleThread ? 1 : control.threads > 0 ? control.threads : ReplayThreadCount();
  const int height = pixels.Height();
  const int canvasRows = std::clamp(int{stripTop}, 0, height);
  // One band is the serial replay: the records need no summaries.
  Summaries summaries;
  if (threads > 1) summaries = Summarise(picture, canvasRows, threads);
  const int n = BandsFor(summaries.work, threads, control.threads > 0, stripTop, height);
  if (n == 1) summaries = {};
  std::vector<int> tops{0, height};
  if (n > 1) tops = CutRowsByWork(summaries.rowWork, n, FewestBandRows);
  std::vector<Band> bands = CutBands(tops, height);

  Job job{pixels, discs,          stripTop,          picture, strokeJoined,
          delta,  control.cancel, control.snapshots, bands,   summaries.records};
  const int total = picture.Count();
  const auto slowest = [&] {
    int done = total;
    for (const Band& b : bands) done = std::min(done, b.done.load(std::memory_order_relaxed));
    return done;
  };
  // One band with no one waiting for progress runs here: handing it over would only add latency.
  if (bands.size() == 1 && (!control.progress || SingleThread)) {
    job.Run(0);
  } else {
    ReplayWorkers::Shared().RunTogether(
        int(bands.size()), [&](int w) { job.Run(w); },
        [&] {
          if (control.progress) control.progress(slowest(), total);
        });
  }

  ReplayEnd end = bands.front().end;
  end.bands = int(bands.size());
  for (const Band& b : bands) {
    end.completed = end.completed && b.end.completed;
    pixels.MarkDirty(b.dirty);
  }
  if (control.progress) control.progress(slowest(), total);
  return end;
}

}  // namespace pelluma
