#include "painting/TiledReplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "painting/BandCuts.h"
#include "painting/CoverMask.h"
#include "painting/PictureReplay.h"
#include "painting/ReplayWorkers.h"
#include "painting/UsableCores.h"

namespace pelluma {
namespace {

// A step farther than this in either axis may wrap a 16-bit coordinate on its way (a 1-pixel
// stretch is worked out in 16 bits): it is taken to reach every row.
constexpr int FarthestPlainStep = 30000;

// Columns left .. right and rows top .. bottom: the only pixels a step or a dab may paint.
struct Reach {
  int left, top, right, bottom;
  bool Misses(const PixelArray& tile) const {
    return tile.WriteTop() >= tile.WriteBottom() || tile.WriteLeft() >= tile.WriteRight() || bottom < tile.WriteTop() ||
           top >= tile.WriteBottom() || right < tile.WriteLeft() || left >= tile.WriteRight();
  }
  void Take(Reach r) {
    left = std::min(left, r.left), top = std::min(top, r.top);
    right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
  }
};
constexpr Reach Nowhere{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
constexpr Reach Everywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// No run of an engine step lies further than its dab's radius and two pixels from the box of
// the step's two points (EngineContractTest checks it), and a dab or a 1-pixel stretch not even
// that far.
int ReachOf(const StrokePaint& paint) { return std::max<int>(ShapeOf(paint.BrushSize).Size, 1) / 2 + 2; }
// A joined step from `from` to (X, Y), or the dab an unjoined step or a start stamps at (X, Y).
Reach StepReach(bool joined, HistoryPoint from, int X, int Y, int reach) {
  if (!joined) return {X - reach, Y - reach, X + reach, Y + reach};
  if (std::abs(X - from.x) > FarthestPlainStep || std::abs(Y - from.y) > FarthestPlainStep) return Everywhere;
  return {std::min<int>(X, from.x) - reach, std::min<int>(Y, from.y) - reach, std::max<int>(X, from.x) + reach,
          std::max<int>(Y, from.y) + reach};
}

// What a joined opaque step no longer than its dab is worth to the tiles, against a watery
// step of its brush: the serial replay joins such steps' runs line by line and fills each line
// once per record, while every tile it reaches works out the step's lines again. Only many such
// steps in many records, as a big brush's 1-pixel steps make, are worth sharing out.
constexpr long MergedOpaqueShare = 8;

// A rough measure of the painting a step gives the tiles to share: its brush size, a merged
// opaque step far less.
long StepWork(const StrokePaint& paint, bool joined, HistoryPoint from, std::int16_t X, std::int16_t Y) {
  const long weight = 8 + paint.BrushSize;
  const bool merged = paint.Dilution == 0 && paint.BrushSize != 1 && joined &&
                      std::max(std::abs(X - from.x), std::abs(Y - from.y)) <= ShapeOf(paint.BrushSize).Size;
  return merged ? weight / MergedOpaqueShare : weight;
}

// The painting per cell of the canvas (squares of CellSize pixels), as the tiles are cut by
// it: each step's work spread evenly over the cells its reach covers, kept as differences from
// cell to cell while it is gathered.
constexpr int CellSize = 8;
class CellWork {
 public:
  CellWork(int width, int rows)
      : columns_((std::max(width, 1) + CellSize - 1) / CellSize),
        rows_((std::max(rows, 1) + CellSize - 1) / CellSize),
        change_(std::size_t(columns_ + 1) * std::size_t(rows_ + 1)) {}
  void Add(Reach reach, long work) {
    const auto cell = [](int v) { return v >= 0 ? v / CellSize : -((CellSize - 1 - v) / CellSize); };
    const long x0 = cell(reach.left), y0 = cell(reach.top), x1 = cell(reach.right), y1 = cell(reach.bottom);
    const int cx0 = int(std::max(x0, 0L)), cy0 = int(std::max(y0, 0L));
    const int cx1 = int(std::min<long>(x1, columns_ - 1)), cy1 = int(std::min<long>(y1, rows_ - 1));
    if (cx0 > cx1 || cy0 > cy1) return;
    // A step partly off the canvas does only its cells' part of the work on it.
    const long perCell = std::max(1L, long(double(work) * 256 / (double(x1 - x0 + 1) * double(y1 - y0 + 1))));
    At(cx0, cy0) += perCell, At(cx1 + 1, cy0) -= perCell;
    At(cx0, cy1 + 1) -= perCell, At(cx1 + 1, cy1 + 1) += perCell;
  }
  void Merge(const CellWork& other) {
    for (std::size_t i = 0; i < change_.size(); ++i) change_[i] += other.change_[i];
  }
  // The work of every cell, row after row of cells.
  std::vector<long> PerCell() const {
    std::vector<long> cells(std::size_t(columns_) * std::size_t(rows_));
    std::vector<long> above(std::size_t(columns_), 0);
    for (int y = 0; y < rows_; ++y) {
      long running = 0;
      for (int x = 0; x < columns_; ++x) {
        running += change_[std::size_t(y) * std::size_t(columns_ + 1) + std::size_t(x)];
        above[std::size_t(x)] += running;
        cells[std::size_t(y) * std::size_t(columns_) + std::size_t(x)] = above[std::size_t(x)];
      }
    }
    return cells;
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  long& At(int x, int y) { return change_[std::size_t(y) * std::size_t(columns_ + 1) + std::size_t(x)]; }
  int columns_, rows_;
  std::vector<long> change_;
};

// What the tiles work out again of the steps depends on their shape. Every tile a step's reach
// meets repeats the step's fixed part (its geometry, the passes' set-up), and its lines are
// clipped to a tile across the step's main axis only: a step along rows works out each of its
// rows again in every column of tiles it meets, a step along columns each of its columns in
// every row of tiles. A reach of d lines meets 1 + d / s of the tiles s lines apart on average,
// so sums of the reaches' sides and areas give the work of any tile shape at once. In units of
// a pixel's painting:
constexpr double StepFixedWork = 256, StepLineWork = 16;
class RepeatedWork {
 public:
  // Not wanted: for one tile, where Add costs the summaries for nothing.
  RepeatedWork(int width, int rows, bool wanted = true)
      : width_(std::max(width, 1)), rows_(std::max(rows, 1)), wanted_(wanted) {}
  void Add(Reach reach, bool alongRows, long pixels) {
    if (!wanted_) return;
    const std::int64_t dx = std::clamp<std::int64_t>(std::int64_t{reach.right} - reach.left + 1, 1, width_);
    const std::int64_t dy = std::clamp<std::int64_t>(std::int64_t{reach.bottom} - reach.top + 1, 1, rows_);
    sums_[Steps] += 1, sums_[Across] += dx, sums_[Down] += dy, sums_[Area] += dx * dy;
    if (alongRows) {
      sums_[RowLines] += dy, sums_[RowLinesAcross] += dy * dx;
    } else {
      sums_[ColumnLines] += dx, sums_[ColumnLinesDown] += dx * dy;
    }
    sums_[Pixels] += pixels;
  }
  void Merge(const RepeatedWork& other) {
    for (int i = 0; i < Count; ++i) sums_[i] += other.sums_[i];
  }
  // All the tiles' work, tiles of w x h pixels.
  double InTiles(double w, double h) const {
    const auto s = [this](int i) { return double(sums_[i]); };
    return s(Pixels) + StepFixedWork * (s(Steps) + s(Across) / w + s(Down) / h + s(Area) / (w * h)) +
           StepLineWork * (s(RowLines) + s(RowLinesAcross) / w + s(ColumnLines) + s(ColumnLinesDown) / h);
  }
  bool Wanted() const { return wanted_; }

 private:
  enum { Steps, Across, Down, Area, RowLines, RowLinesAcross, ColumnLines, ColumnLinesDown, Pixels, Count };
  int width_, rows_;
  bool wanted_;
  std::int64_t sums_[Count] = {};
};

// Where the tiles are cut, a step is worth this much for what every tile it reaches works out
// again, and about a pixel for each one it paints: the band of its brush along its length.
constexpr long StepSetUp = 64;

// What a tile needs of a record before it replays it, worked out from the record alone: the
// pixels its steps and dabs may paint and the work they are. A record that opens with a start
// code depends on nothing before it but the last 1-pixel delta, so the state it leaves is known
// too: a tile none of whose pixels it reaches takes that state and passes the record by. Any
// other record may reach every pixel and is walked by every tile.
struct RecordSummary {
  Reach reach = Nowhere;
  bool opensStroke = false;
  StrokeHistory history;
  bool strokeJoined = false;
  bool setsDelta = false;  // a joined 1-pixel step leaves `delta`; else the delta passes through
  SegmentDelta delta;
  long work = 0;
  long painting = 0;           // the steps' set-ups and pixels, as the cells weigh them
  Reach stepsReach = Nowhere;  // the pixels its starts and steps may paint, as reach does
                               // whether or not it opens a stroke
};

RecordSummary Summarise(const StrokeRecord& record, CellWork& cellWork, RepeatedWork& repeated) {
  RecordSummary s;
  const EntryKind first = ClassifyEntry(record.Points[0]);
  s.opensStroke = first == EntryKind::DabStart || first == EntryKind::JoinedStart;
  // A record that runs on from the one before steps first from where that one left off,
  // which the walk here does not know.
  if (!s.opensStroke) s.reach = s.stepsReach = Everywhere;
  const StrokePaint& paint = record.Paint;
  const bool pixel = paint.BrushSize == 1;
  const int reach = ReachOf(paint);
  const auto reaches = [&](Reach r, long work, long pixels, bool alongRows) {
    s.reach.Take(r);
    s.stepsReach.Take(r);
    s.work += work;
    s.painting += StepSetUp + pixels;
    cellWork.Add(r, StepSetUp + pixels);
    repeated.Add(r, alongRows, pixels);
  };
  const long size = paint.BrushSize;
  WalkRecord(
      record, s.history, s.strokeJoined,
      [&](int, std::int16_t X, std::int16_t Y) {
        reaches(StepReach(false, {}, X, Y, reach), 8 + size, size * size, true);
      },
      [&](int, std::int16_t X, std::int16_t Y) {
        const HistoryPoint from = s.history.Prev1;
        const bool joined = s.strokeJoined;
        const long length = joined ? std::max(std::abs(X - from.x), std::abs(Y - from.y)) : size;
        reaches(StepReach(joined, from, X, Y, reach), StepWork(paint, joined, from, X, Y),
                std::min(size * (length + 1), FarthestPlainStep * 256L),
                !joined || std::abs(X - from.x) > std::abs(Y - from.y));
        if (pixel && joined) s.setsDelta = true, s.delta = {std::int16_t(X - from.x), std::int16_t(Y - from.y)};
      });
  return s;
}

// A tile is worth splitting for a thread that has finished its own with at least this many
// nanoseconds left in it at the pace it has gone so far (a piece repeats the set-up of every
// step that reaches it), and each thread may have about this many pieces split off for it.
constexpr std::int64_t LeastSplitTime = 200000;
constexpr int PiecesPerThread = 4;
// A tile's thread seems held back when it has finished no record for this many times as long as
// a record took it on average, and this many nanoseconds more.
constexpr double HeldBack = 4, HeldBackLeast = 50000;
std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Tiles per thread. Every tile a step reaches works the step out again, so fewer tiles repeat
// less: two per thread painted the drag picture's records some twice over in all, one about
// one and a half times. Tiles of more work than the cells told, or a thread the system holds
// back, keep no one waiting long all the same: the threads that finish first split the others'
// tiles (Job::SplitOff).
constexpr int TilesPerThread = 1;

// From this many records on, the records are summarised on all the replay's threads when the
// tiles' threads are not started before them.
constexpr int SummariseTogetherFrom = 512;
constexpr int SummaryChunk = 64;

struct Summaries {
  std::vector<RecordSummary> records;
  RepeatedWork repeated{1, 1};
  std::vector<long> cells;  // the work per cell, row after row of cells
  int cellColumns = 0, cellRows = 0;
  long work = 0, painting = 0;
  Reach reached = Nowhere;  // the pixels any start or step of the picture may paint
};

// The summaries gathered chunk by chunk of records by as many threads as come: each sums its
// chunks' work on its own, and merges it when no chunk is left to take.
class SummaryGathering {
 public:
  // shaping: the repeated work is wanted, to shape tiles.
  SummaryGathering(const PictureDocument& picture, int width, int canvasRows, int chunk, bool shaping, Summaries& out)
      : picture_(picture),
        width_(width),
        rows_(canvasRows),
        chunk_(std::max(chunk, 1)),
        chunks_((picture.Count() + chunk_ - 1) / chunk_),
        out_(out),
        cellWork_(width, canvasRows) {
    out.records.resize(std::size_t(picture.Count()));
    out.repeated = RepeatedWork(width, canvasRows, shaping);
    if (chunks_ == 0) Finish();
  }
  // Summarises chunks until none is left to take; true for the one call that merges the last
  // of them, when the summaries are whole.
  bool TakePart() {
    std::optional<CellWork> own;
    std::optional<RepeatedWork> ownRepeated;
    int mine = 0;
    for (int c; (c = next_.fetch_add(1, std::memory_order_relaxed)) < chunks_; ++mine) {
      if (!own) own.emplace(width_, rows_), ownRepeated.emplace(width_, rows_, out_.repeated.Wanted());
      for (int r = c * chunk_; r < std::min(picture_.Count(), (c + 1) * chunk_); ++r)
        out_.records[std::size_t(r)] = Summarise(picture_.Record(r), *own, *ownRepeated);
    }
    if (mine == 0) return false;
    const std::lock_guard lock(merging_);
    cellWork_.Merge(*own);
    out_.repeated.Merge(*ownRepeated);
    if ((merged_ += mine) < chunks_) return false;
    Finish();
    return true;
  }

 private:
  void Finish() {
    for (const RecordSummary& s : out_.records) {
      out_.work += s.work, out_.painting += s.painting;
      out_.reached.Take(s.stepsReach);
    }
    out_.cells = cellWork_.PerCell();
    out_.cellColumns = cellWork_.Columns(), out_.cellRows = cellWork_.Rows();
  }

  const PictureDocument& picture_;
  int width_, rows_, chunk_, chunks_;
  Summaries& out_;
  CellWork cellWork_;
  std::atomic<int> next_{0};
  std::mutex merging_;
  int merged_ = 0;
};

// The summaries on `threads` threads; shaping: as SummaryGathering.
Summaries Summarise(const PictureDocument& picture, int width, int canvasRows, int threads, bool shaping) {
  Summaries out;
  const int total = picture.Count();
  if (threads <= 1 || total < SummariseTogetherFrom) {
    SummaryGathering(picture, width, canvasRows, total, shaping, out).TakePart();
  } else {
    SummaryGathering gathering(picture, width, canvasRows, SummaryChunk, shaping, out);
    ReplayWorkers::Shared().RunTogether(
        threads, [&](int) { gathering.TakePart(); }, [] {});
  }
  return out;
}

// The tiled replay's fixed cost (waking the workers, every tile walking the records) is worth
// paying from about this much work on; below it one tile paints everything.
constexpr long TiledWork = 100000;
// When most cores are busy with other threads, every thread woken for a tile waits its turn for
// a core, some for several milliseconds; the calling thread, running already, paints this much
// painting sooner alone (about three milliseconds of it).
constexpr long LittlePainting = 2000000;
// Work per tile beyond that.
constexpr long WorkPerThread = 8000;
// A tile of fewer rows or columns would repeat the steps that reach it for too little painting.
constexpr int FewestTileLines = 8;

// From this many entries on, the summaries take longer on one thread than waking the tiles'
// threads does, and the threads summarise the records together as they come.
constexpr long SummariseAsTheyComeFrom = 65536;
// From this much work on (as the records' lengths tell), a picture is seldom painted in one
// tile, and its tiles' threads are woken before its summaries are made: below it, a few big
// opaque dabs in short steps (which one tile paints fastest) would wake them for nothing.
constexpr long WakeFirstWork = 4 * TiledWork;

// The records' entries and at least the work the summaries would find, read from the records'
// lengths alone (a step is worth at most 8 + its brush size), counted only until both are
// past what the replay asks of them (WakeFirstWork, SummariseAsTheyComeFrom).
struct RecordsLength {
  long entries = 0, work = 0;
};
RecordsLength LengthOf(const PictureDocument& picture) {
  RecordsLength length;
  for (int r = 0; r < picture.Count() && (length.work < WakeFirstWork || length.entries < SummariseAsTheyComeFrom);
       ++r) {
    const StrokeRecord& record = picture.Record(r);
    int entries = 0;
    while (entries < PointBufferSize && record.Points[std::size_t(entries)].x != EmptyCode) ++entries;
    length.entries += entries, length.work += long(entries) * (8 + record.Paint.BrushSize);
  }
  return length;
}

// Whether the painting is too little for the tiles whatever the summaries would find.
bool TooLittleToShare(const RecordsLength& length) { return length.work < TiledWork; }

// The tiles for `work` on `threads` threads; told: the caller chose the thread count.
int TilesFor(long work, int threads, bool told, int width, int canvasRows) {
  const int useful = told || threads == 1 ? threads
                     : work < TiledWork   ? 1
                                          : int(std::min<long>(threads, work / WorkPerThread));
  const long fit = long(std::max(1, width / FewestTileLines)) * std::max(1, canvasRows / FewestTileLines);
  return int(std::clamp<long>(useful, 1, fit));
}

// How far the tiles' times may stray from the work the cells tell, against a thread's share
// (opaque records that later ones paint over are passed by, which the cells do not see): the
// threads that finish first take more tiles, or split the others', which repeats steps.
constexpr double TileTimeStray = 0.5;

struct Grid {
  int rows = 1, columns = 1;
};
// Rows and columns of tiles on a canvas of width x rows for `threads` threads, up to
// TilesPerThread tiles each: the grid that should finish soonest, as the steps' repeated work
// in its tiles' shape, the threads it keeps busy and how evenly they end together tell.
Grid GridFor(const RepeatedWork& repeated, int threads, int width, int rows) {
  Grid best;
  if (threads <= 1) return best;
  double soonest = INFINITY;
  const int most = TilesPerThread * threads;
  for (int r = 1; r <= most && r * FewestTileLines <= std::max(rows, FewestTileLines); ++r)
    for (int c = 1; r * c <= most && c * FewestTileLines <= std::max(width, FewestTileLines); ++c) {
      const int tiles = r * c, busy = std::min(tiles, threads);
      // A thread that takes one tile more than another waits for nothing, but ends later.
      const int rounds = (tiles + threads - 1) / threads;
      const double share = repeated.InTiles(double(width) / c, double(std::max(rows, 1)) / r) / busy;
      const double time = share * (double(rounds) + TileTimeStray) * busy / tiles;
      if (time < soonest) soonest = time, best = {r, c};
    }
  return best;
}

struct TileArea {
  int top = 0, bottom = 0, left = 0, right = 0;
  long work = 0;  // its cells' work
};
// Whom a tile's thread owes an answer: no one (Open), the thread of that number, which asked
// for a part of the tile's pixels to carry on with from the next record (see Job::SplitOff), or
// no one ever again (Closed: the tile is painted or cannot be split).
constexpr int AskingOpen = -1, AskingClosed = -2;

struct Tile : TileArea {
  std::atomic<int> done{0};
  ReplayEnd end;
  PixelArray::Rect dirty;
  // A piece split off another tile starts at record `first`, from the state the other tile
  // had there; every tile of the cut starts at record 0 from the replay's own.
  int first = 0;
  StrokeHistory history;
  bool strokeJoined = false;
  SegmentDelta delta;
  // Since when (steady clock nanoseconds) the tile's thread has painted its pixels as they are
  // now, from record `since` on: how long the records left will take it, the threads that look
  // for one to split reckon from that.
  std::atomic<std::int64_t> startedAt{0};
  std::atomic<int> since{0};
  std::atomic<std::int64_t> lastDoneAt{0};  // when the tile's thread last finished a record
  std::atomic<int> asking{AskingOpen};
};

// The tiles of `grid` over the canvas rows above StripTop: the rows cut where the cells' work
// is shared out evenly, then each row of tiles cut into columns by its own cells' work. The
// last row of tiles also takes the rows below, where 1-pixel points may land.
std::vector<TileArea> CutTiles(const Summaries& s, Grid grid, int width, int canvasRows, int height) {
  std::vector<long> rowWork(std::size_t(s.cellRows), 0);
  for (int y = 0; y < s.cellRows; ++y)
    for (int x = 0; x < s.cellColumns; ++x)
      rowWork[std::size_t(y)] += s.cells[std::size_t(y) * std::size_t(s.cellColumns) + std::size_t(x)];
  const std::vector<int> rowTops = CutRowsByWork(rowWork, grid.rows, 1);
  std::vector<TileArea> tiles;
  for (std::size_t r = 0; r + 1 < rowTops.size(); ++r) {
    std::vector<long> columnWork(std::size_t(s.cellColumns), 0);
    for (int y = rowTops[r]; y < rowTops[r + 1]; ++y)
      for (int x = 0; x < s.cellColumns; ++x)
        columnWork[std::size_t(x)] += s.cells[std::size_t(y) * std::size_t(s.cellColumns) + std::size_t(x)];
    const std::vector<int> columnLefts = CutRowsByWork(columnWork, grid.columns, 1);
    const bool lastRow = r + 2 == rowTops.size();
    for (std::size_t c = 0; c + 1 < columnLefts.size(); ++c) {
      TileArea& t = tiles.emplace_back();
      t.top = std::min(rowTops[r] * CellSize, canvasRows);
      t.bottom = lastRow ? height : std::min(rowTops[r + 1] * CellSize, canvasRows);
      t.left = std::min(columnLefts[c] * CellSize, width);
      t.right = c + 2 == columnLefts.size() ? width : std::min(columnLefts[c + 1] * CellSize, width);
      for (int y = rowTops[r]; y < rowTops[r + 1]; ++y)
        for (int x = columnLefts[c]; x < columnLefts[c + 1]; ++x)
          t.work += s.cells[std::size_t(y) * std::size_t(s.cellColumns) + std::size_t(x)];
    }
  }
  return tiles;
}

// Waits until `flag` is set: by spinning for as long as the summaries of a small picture take,
// and by blocking after that. A thread that blocked would be woken late, and the one that
// sets the flag would pay for waking it.
void AwaitShortly(const std::atomic<bool>& flag) {
  constexpr auto Spinning = std::chrono::microseconds(300);
  const auto until = std::chrono::steady_clock::now() + Spinning;
  for (int spin = 1; !flag.load(std::memory_order_acquire); ++spin) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (spin % 64 == 0 && std::chrono::steady_clock::now() > until) return flag.wait(false, std::memory_order_acquire);
  }
}

// A tile with this much of the cells' work per pixel in a run of records (the record-limit
// pictures have over ten thousand, a busy picture of a few hundred records ten) may owe most
// of its pixels to the last few records of the run: the records before are then worth passing by
// (Job::ReplayUncovered). The search back for them may spend up to a CoverShare of the run's work, and is not worth
// starting for fewer than FewestCoveredRecords.
constexpr long DeepLayers = 100;
constexpr long CoverShare = 2;
constexpr int FewestCoveredRecords = 16;
// From this many records on, a picture may be painted over so often that passing records by
// pays even in one tile: its records are summarised then too.
constexpr int SummariseAloneFrom = 1024;

struct Job {
  PixelArray& pixels;
  const DiscTable& discs;
  std::int16_t stripTop;
  int canvasRows;
  const PictureDocument& picture;
  bool strokeJoined;
  SegmentDelta delta;
  const std::atomic<bool>* cancel;
  ReplaySnapshots* snapshots;
  std::deque<Tile>& tiles;
  const Summaries& whole;
  const std::vector<RecordSummary>& summaries = whole.records;  // empty for one tile
  // The picture is painted over so often that the snapshots the caller may do without are left
  // out (ReplaySnapshots::Optional).
  bool passesOptional = false;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void Snapshot(int records, int index, const Tile& tile, const PixelArray& tilePixels, const PictureReplay& replay) {
    if (!WantsSnapshot(records)) return;
    snapshots->TakeArea(records, tilePixels, tile.top, tile.bottom, tile.left, tile.right);
    if (index == 0) snapshots->TakeState(records, replay.History(), replay.StrokeJoined(), replay.Delta());
  }

  // Record r on the tile's pixels only: the engines clip their lines to the tile, and the steps
  // whose reach misses it are passed by (a 1-pixel step is cheap enough to take, and leaves the
  // delta as the serial replay does). A record that opens a stroke and reaches none of the
  // tile's pixels is passed by whole.
  void ReplayInTile(PictureReplay& replay, int r, const PixelArray& tile) {
    const StrokeRecord& record = picture.Record(r);
    const RecordSummary& s = summaries[std::size_t(r)];
    if (s.opensStroke && s.reach.Misses(tile)) {
      replay.CarryOn(s.history, s.strokeJoined, s.setsDelta ? s.delta : replay.Delta());
      return;
    }
    if (record.Paint.BrushSize == 1) return replay.ReplayRecord(record);
    const int reach = ReachOf(record.Paint);
    replay.ReplayRecord(record, [&](int index) {
      const PointEntry at = record.Points[std::size_t(index)];
      return StepReach(replay.StrokeJoined(), replay.History().Prev1, at.x, at.y, reach).Misses(tile);
    });
  }

  // Every thread takes the next tile no one has taken, the most work first, until none is left:
  // a thread the system holds back a while then leaves its share to the others. A thread that
  // finds none left asks for a part of the tile with the most time left, again and again while
  // one has enough left to be worth splitting, so that the threads end about together.
  std::atomic<int> nextTile{0};
  int cutTiles = 0;  // tiles[0 .. cutTiles - 1] are the cut's; the rest wait for pieces
  void Run() {
    for (int t; (t = nextTile.fetch_add(1, std::memory_order_relaxed)) < cutTiles;) Replay(t);
    if (summaries.empty()) return;
    const int asker = askers.fetch_add(1, std::memory_order_relaxed);
    if (asker >= int(answers.size())) return;
    for (int piece; (piece = SplitForThisThread(asker)) >= 0;) Replay(piece);
  }

  // The threads that ask for pieces, each with its answer: the piece it was handed, -1 for
  // none, or NoAnswer while its tile's thread has not answered.
  static constexpr int NoAnswer = -3;
  std::atomic<int> askers{0};
  std::deque<std::atomic<int>> answers{};

  // The tiles' pieces: tiles[0 .. published - 1] are set.
  std::atomic<int> published{0};
  std::mutex splitting{};
  // The painting of records r .. total - 1, as the cells weigh it, by r.
  std::vector<long> paintingFrom{};
  // A tile is split only with at least this many nanoseconds left in it; 0 splits any tile
  // with a record left.
  std::int64_t leastSplit = 0;
  // splits: tiles are split at all (else only freely).
  void PlanSplits(bool splitFreely, bool splits) {
    paintingFrom.assign(summaries.size() + 1, 0);
    for (std::size_t r = summaries.size(); r-- > 0;) paintingFrom[r] = paintingFrom[r + 1] + summaries[r].painting;
    leastSplit = splitFreely ? 0 : splits ? LeastSplitTime : std::numeric_limits<std::int64_t>::max();
  }
  // The nanoseconds a tile has left, at the pace it has painted its records so far; -1 while it
  // has painted none on its pixels as they are, or while its thread seems held back (it has
  // painted no record for far longer than they took it on average): a tile answers only between
  // two records, and a thread that asked one held back would wait for it, on a busy machine for
  // milliseconds.
  double TimeLeft(const Tile& t, std::int64_t now) const {
    const int last = int(paintingFrom.size()) - 1;
    const int done = std::clamp(t.done.load(std::memory_order_acquire), 0, last);
    const int since = std::clamp(t.since.load(std::memory_order_relaxed), 0, last);
    const std::int64_t startedAt = t.startedAt.load(std::memory_order_relaxed);
    const long painted = paintingFrom[std::size_t(since)] - paintingFrom[std::size_t(done)];
    if (startedAt == 0 || painted <= 0 || done <= since) return -1;
    const double perRecord = double(now - startedAt) / double(done - since);
    if (double(now - t.lastDoneAt.load(std::memory_order_relaxed)) > HeldBack * perRecord + HeldBackLeast) return -1;
    return double(now - startedAt) * double(paintingFrom[std::size_t(done)]) / double(painted);
  }

  // Asks the tile with the most time left for a part of its pixels, until one is handed over:
  // its index, or -1 when no tile has enough left. The asking thread blocks while the tile's
  // thread finishes the record it is painting.
  int SplitForThisThread(int asker) {
    std::atomic<int>& answer = answers[std::size_t(asker)];
    for (;;) {
      if (Cancelled()) return -1;
      Tile* most = nullptr;
      double mostLeft = double(leastSplit) - 1;
      const std::int64_t now = SteadyNanoseconds();
      const int count = published.load(std::memory_order_acquire);
      for (int i = 0; i < count; ++i) {
        Tile& t = tiles[std::size_t(i)];
        if (t.asking.load(std::memory_order_relaxed) != AskingOpen ||
            t.done.load(std::memory_order_relaxed) >= picture.Count())
          continue;
        if (const double left = TimeLeft(t, now); left > mostLeft) mostLeft = left, most = &t;
      }
      if (!most) return -1;
      answer.store(NoAnswer, std::memory_order_relaxed);
      int open = AskingOpen;
      if (!most->asking.compare_exchange_strong(open, asker, std::memory_order_acq_rel)) continue;
      answer.wait(NoAnswer, std::memory_order_acquire);
      if (const int piece = answer.load(std::memory_order_acquire); piece >= 0) return piece;
    }
  }

  // Tells the thread that asked the tile for a part of it the piece it gets (-1 for none).
  void Answer(int asker, int piece) {
    answers[std::size_t(asker)].store(piece, std::memory_order_release);
    answers[std::size_t(asker)].notify_one();
  }

  // Between two records, before record `next`: answers a thread that asked for a part of the
  // tile. A tile that cannot be split is closed for good.
  void AnswerAsking(Tile& tile, PixelArray& tilePixels, const PictureReplay& replay, int next) {
    const int asker = tile.asking.load(std::memory_order_acquire);
    if (asker < 0) return;
    const int piece = SplitOff(tile, tilePixels, replay, next);
    tile.asking.store(piece < 0 ? AskingClosed : AskingOpen, std::memory_order_release);
    Answer(asker, piece);
  }

  // Splits the tile's pixels in two along its longer side, at the line of cells that shares out
  // their work about evenly: the tile keeps the top or left part, and a new piece, returned, takes
  // the rest from record `next` on, with the state of the tile's replay there. The pixels of
  // both hold the records before `next` already, so each pixel still sees the serial replay's
  // operations in order. -1 when the tile is one line of cells across or has no record left.
  int SplitOff(Tile& tile, PixelArray& tilePixels, const PictureReplay& replay, int next) {
    if (next >= picture.Count()) return -1;
    const int bottom = std::min(tile.bottom, canvasRows);
    const bool rows = bottom - tile.top >= tile.right - tile.left;
    const int from = (rows ? tile.top : tile.left) / CellSize;
    const int to = ((rows ? bottom : tile.right) + CellSize - 1) / CellSize;
    if (to - from < 2) return -1;
    const int acrossFrom = (rows ? tile.left : tile.top) / CellSize;
    const int acrossTo = ((rows ? tile.right : bottom) + CellSize - 1) / CellSize;
    const auto cell = [&](int line, int across) {
      const int x = rows ? across : line, y = rows ? line : across;
      return x < whole.cellColumns && y < whole.cellRows
                 ? whole.cells[std::size_t(y) * std::size_t(whole.cellColumns) + std::size_t(x)]
                 : 0L;
    };
    std::vector<long> lineWork(std::size_t(to - from), 0);
    long all = 0;
    for (int line = from; line < to; ++line)
      for (int across = acrossFrom; across < acrossTo; ++across)
        lineWork[std::size_t(line - from)] += cell(line, across);
    for (const long w : lineWork) all += w;
    int cut = from + 1;
    long kept = lineWork.front();
    while (cut < to - 1 && 2 * (kept + lineWork[std::size_t(cut - from)]) <= all)
      kept += lineWork[std::size_t(cut++ - from)];

    const std::lock_guard lock(splitting);
    const int index = published.load(std::memory_order_relaxed);
    if (index >= int(tiles.size())) return -1;
    Tile& piece = tiles[std::size_t(index)];
    static_cast<TileArea&>(piece) = tile;
    (rows ? piece.top : piece.left) = cut * CellSize;
    (rows ? tile.bottom : tile.right) = cut * CellSize;
    piece.work = all - kept, tile.work = kept;
    // The tile's pace is measured afresh on its smaller area.
    tile.since.store(next, std::memory_order_relaxed);
    tile.startedAt.store(SteadyNanoseconds(), std::memory_order_relaxed);
    piece.first = next;
    piece.since.store(next, std::memory_order_relaxed);
    piece.history = replay.History(), piece.strokeJoined = replay.StrokeJoined(), piece.delta = replay.Delta();
    piece.done.store(next, std::memory_order_relaxed);
    published.store(index + 1, std::memory_order_release);
    const PixelArray::Rect painted = tilePixels.TakeDirty();
    tilePixels = PixelArray::Tile(pixels, tile.top, tile.bottom, tile.left, tile.right);
    tilePixels.MarkDirty(painted);
    return index;
  }

  // The record counts after which the caller wants the pixels, ascending; set with the tiles.
  std::vector<int> snapshotsAt{};
  void PlanSnapshots() {
    if (!snapshots) return;
    for (int r = 1; r < picture.Count(); ++r)
      if (snapshots->Wants(r) && !(passesOptional && snapshots->Optional(r))) snapshotsAt.push_back(r);
  }
  // The first record count after `records` at which the caller wants the pixels, or the total.
  int NextSnapshot(int records) const {
    const auto next = std::upper_bound(snapshotsAt.begin(), snapshotsAt.end(), records);
    return next == snapshotsAt.end() ? picture.Count() : *next;
  }
  bool WantsSnapshot(int records) const { return std::binary_search(snapshotsAt.begin(), snapshotsAt.end(), records); }

  // Records first .. end - 1 of the tile, which has the pixels as they are before `first`:
  // the tile's pixels that an opaque record among the last of them paints again need none of
  // the records before it (see CoverBackwards), which are replayed only on the pixels that
  // remain. Returns the first record still to be replayed on the whole tile.
  int ReplayUncovered(PictureReplay& replay, Tile& tile, PixelArray& tilePixels, int first, int end) {
    const long share = long(double(tile.work) / 256 * (end - first) / std::max(1, picture.Count()));
    const long area = long(tile.right - tile.left) * std::max(1, std::min(tile.bottom, canvasRows) - tile.top);
    if (end - first < FewestCoveredRecords || share < DeepLayers * area) return first;
    const Cover cover = CoverBackwards(tile, first, end, share / CoverShare);
    // Nothing covered (the run's last record is then still to be replayed whole, and the
    // snapshot after it taken), or nothing to pass by.
    if (cover.from == end || cover.from == first) return first;
    const PixelArray::Rect& open = cover.open;
    PixelArray openPixels = open.Empty()
                                ? PixelArray::Tile(pixels, tile.top, tile.top, tile.left, tile.left)
                                : PixelArray::Tile(pixels, open.top, open.bottom + 1, open.left, open.right + 1);
    DrawingSurface surface(openPixels);
    PictureReplay early({surface, discs, stripTop});
    early.CarryOn(replay.History(), replay.StrokeJoined(), replay.Delta());
    for (int r = first; r < cover.from && !Cancelled(); ++r) {
      ReplayInTile(early, r, openPixels);
      tile.done.store(r + 1, std::memory_order_release);
    }
    tile.end.partlyReplayed += cover.from - first;
    replay.CarryOn(early.History(), early.StrokeJoined(), early.Delta());
    tilePixels.MarkDirty(openPixels.TakeDirty());
    return cover.from;
  }

  // Going back from record end - 1 to `first`, the tile's opaque records that open a stroke
  // are painted into a mask, each only on the rectangle the mask still has open, until none is
  // open or the budget (in the cells' work) is spent. Opaque paint reads no pixel and leaves
  // its own colour, so a pixel such a record paints owes nothing to the records before it;
  // and one no step of the picture reaches stays as it is. The records before `from` are then
  // needed only on the rectangle `open`.
  struct Cover {
    int from;
    PixelArray::Rect open;
  };
  std::once_flag maskMade{};
  std::optional<PixelArray> sharedMask{};
  Cover CoverBackwards(const Tile& tile, int first, int end, long budget) {
    Cover c{end, {tile.left, tile.top, tile.right - 1, tile.bottom - 1}};
    // One mask for all the tiles: each writes and reads only its own pixels of it.
    std::call_once(maskMade, [&] { sharedMask.emplace(pixels.Width(), pixels.Height()); });
    PixelArray& mask = *sharedMask;
    ClearMaskArea(mask, c.open);
    MarkUnreachable(mask, c.open);
    c.open = UnreachedWithin(mask, c.open);
    for (int r = end - 1; r >= first && budget > 0 && !c.open.Empty(); --r) {
      const StrokeRecord& record = picture.Record(r);
      const RecordSummary& s = summaries[std::size_t(r)];
      // A 1-pixel record's stretches depend on the delta before it.
      if (record.Paint.Dilution != 0 || record.Paint.BrushSize == 1 || !s.opensStroke) continue;
      PixelArray view = PixelArray::Tile(mask, c.open.top, c.open.bottom + 1, c.open.left, c.open.right + 1);
      if (s.reach.Misses(view)) continue;
      DrawingSurface surface(view);
      PictureReplay replay({surface, discs, stripTop});
      const int reach = ReachOf(record.Paint);
      const long size = record.Paint.BrushSize;
      replay.ReplayRecord(record, [&](int index) {
        const PointEntry at = record.Points[std::size_t(index)];
        const HistoryPoint from = replay.History().Prev1;
        if (StepReach(replay.StrokeJoined(), from, at.x, at.y, reach).Misses(view)) return true;
        const long length = replay.StrokeJoined() ? std::max(std::abs(at.x - from.x), std::abs(at.y - from.y)) : size;
        budget -= StepSetUp + size * (std::min<long>(length, FarthestPlainStep) + 1);
        return false;
      });
      const PixelArray::Rect open = UnreachedWithin(mask, c.open);
      if (open.left != c.open.left || open.top != c.open.top || open.right != c.open.right ||
          open.bottom != c.open.bottom)
        c.from = r, c.open = open;
    }
    return c;
  }

  // Marks as reached the pixels of `area` off the box of the picture's reaches.
  void MarkUnreachable(PixelArray& mask, const PixelArray::Rect& area) const {
    const Reach& r = whole.reached;
    for (int y = area.top; y <= area.bottom; ++y) {
      PixelArray::Word* row = mask.Row(y);
      const bool offRow = y < r.top || y > r.bottom;
      for (int x = area.left; x <= area.right; ++x)
        if (offRow || x < r.left || x > r.right) row[x] = PixelArray::Opaque;
    }
  }

  void Replay(int index) {
    const int total = picture.Count();
    Tile& tile = tiles[std::size_t(index)];
    PixelArray tilePixels = PixelArray::Tile(pixels, tile.top, tile.bottom, tile.left, tile.right);
    DrawingSurface surface(tilePixels);
    PictureReplay replay({surface, discs, stripTop}, strokeJoined, delta);
    replay.StartPicture();
    if (index >= cutTiles) replay.CarryOn(tile.history, tile.strokeJoined, tile.delta);  // a piece
    tile.startedAt.store(SteadyNanoseconds(), std::memory_order_relaxed);
    for (int r = tile.first; r < total && !Cancelled();) {
      const int end = NextSnapshot(r);
      if (!summaries.empty()) r = ReplayUncovered(replay, tile, tilePixels, r, end);
      for (; r < end && !Cancelled(); ++r) {
        if (summaries.empty()) {
          replay.ReplayRecord(picture.Record(r));
        } else {
          ReplayInTile(replay, r, tilePixels);
        }
        Snapshot(r + 1, index, tile, tilePixels, replay);
        tile.done.store(r + 1, std::memory_order_release);
        if (!summaries.empty()) tile.lastDoneAt.store(SteadyNanoseconds(), std::memory_order_relaxed);
        AnswerAsking(tile, tilePixels, replay, r + 1);
      }
    }
    if (const int asker = tile.asking.exchange(AskingClosed, std::memory_order_acq_rel); asker >= 0) Answer(asker, -1);
    tile.end.completed = tile.done.load() == total;
    tile.end.history = replay.History();
    tile.end.strokeJoined = replay.StrokeJoined();
    tile.end.delta = replay.Delta();
    tile.dirty = tilePixels.TakeDirty();
  }
};

}  // namespace

namespace {
std::atomic<int> chosenThreads{0};
}  // namespace

#if PELLUMA_SINGLE_THREAD
// A build without threads (the web page) replays in one tile on the calling thread.
constexpr bool SingleThread = true;
#else
constexpr bool SingleThread = false;
#endif

int ReplayTileCount(const PictureDocument& picture, std::int16_t stripTop, int width, int height, int threads) {
  const int canvasRows = std::clamp(int{stripTop}, 0, height);
  if (threads <= 1 || TooLittleToShare(LengthOf(picture))) return 1;
  const Summaries summaries = Summarise(picture, width, canvasRows, 1, true);
  const int runners = TilesFor(summaries.work, threads, false, width, canvasRows);
  const Grid grid = GridFor(summaries.repeated, runners, width, canvasRows);
  return grid.rows * grid.columns;
}

int ReplayThreadCount() {
  if (SingleThread) return 1;
  const int chosen = chosenThreads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : UsableCores();
}

void ChooseReplayThreads(int threads) { chosenThreads.store(std::max(0, threads), std::memory_order_relaxed); }

ReplayEnd ReplayInTiles(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, bool strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  const int threads = SingleThread ? 1 : control.threads > 0 ? control.threads : ReplayThreadCount();
  const int width = pixels.Width(), height = pixels.Height();
  const int canvasRows = std::clamp(int{stripTop}, 0, height);
  const int total = picture.Count();
  const int rows = control.canvasRowsOnly ? canvasRows : height;  // the rows the tiles paint
  // One tile is the serial replay: the records need no summaries, unless there are so many that
  // the tile may pass many of them by.
  const RecordsLength length = threads > 1 ? LengthOf(picture) : RecordsLength{};
  const bool shared = threads > 1 && (control.threads > 0 || !TooLittleToShare(length));
  const bool mayPassBy = total >= SummariseAloneFrom;
  // Read before any of the tiles' threads is woken, which would count as busy.
  const int freeCores = shared ? FreeCores() : threads;
  Summaries summaries;
  int runners = 1;
  Grid grid;
  std::deque<Tile> tiles;
  Job job{pixels, discs,          stripTop,          canvasRows, picture,  strokeJoined,
          delta,  control.cancel, control.snapshots, tiles,      summaries};
  // The tiles the summaries call for; coresFree: enough cores were free to start the threads
  // (which count as running themselves once started).
  const auto cut = [&](bool coresFree) {
    if (shared) runners = TilesFor(summaries.work, threads, control.threads > 0, width, canvasRows);
    if (runners > 1 && control.threads == 0 && summaries.painting < LittlePainting && !coresFree &&
        2 * FreeCores() < runners)
      runners = 1;
    grid = GridFor(summaries.repeated, runners, width, canvasRows);
    if (grid.rows * grid.columns == 1 && !mayPassBy) {
      summaries.records.clear();
      tiles.emplace_back().bottom = rows, tiles.back().right = width;
      job.cutTiles = 1, job.published.store(1, std::memory_order_relaxed);
      job.PlanSnapshots();
      return;
    }
    std::vector<TileArea> areas = CutTiles(summaries, grid, width, canvasRows, rows);
    std::stable_sort(areas.begin(), areas.end(), [](const TileArea& a, const TileArea& b) { return a.work > b.work; });
    for (const TileArea& area : areas) {
      Tile& t = tiles.emplace_back();
      static_cast<TileArea&>(t) = area;
    }
    job.cutTiles = int(tiles.size());
    job.published.store(job.cutTiles, std::memory_order_release);
    // Room for the pieces the threads that finish first split off the others' tiles.
    if (runners > 1)
      for (int i = 0; i < PiecesPerThread * runners; ++i) tiles.emplace_back();
    for (int i = 0; i < std::max(threads, runners); ++i) job.answers.emplace_back(Job::NoAnswer);
    // Where most cores are busy, the threads are held back often and long, and splitting a tile
    // repeats its steps for a thread that may be held back next: beside fifteen busy threads
    // the drag picture took 9 ms in tiles that were not split, 12 in split ones.
    job.PlanSplits(control.splitFreely, 2 * freeCores >= threads);
    long cellWork = 0;
    for (const long w : summaries.cells) cellWork += w;
    job.passesOptional = !summaries.records.empty() &&
                         double(cellWork) / 256 >= double(DeepLayers) * double(width) * std::max(canvasRows, 1);
    job.PlanSnapshots();
  };
  // The records the tiles have replayed, on average: a tile not yet taken counts none.
  std::atomic<bool> cutDone{false};
  const auto progress = [&] {
    if (!control.progress || !cutDone.load(std::memory_order_acquire)) return;
    long done = 0;
    // The cut's tiles' threads paint every record, whatever they split off.
    for (int i = 0; i < job.cutTiles; ++i) done += tiles[std::size_t(i)].done.load(std::memory_order_relaxed);
    control.progress(int(done / long(job.cutTiles)), total);
  };

  // Waking the tiles' threads takes a good part of a millisecond on a virtual machine; with
  // enough cores free they are woken first, and wake while the records are summarised.
  const bool coresFree = shared && (control.threads > 0 || 2 * freeCores >= threads);
  // The tiles cut by one of the threads woken before them, and the others told.
  const auto cutForWaiting = [&] {
    cut(true);
    cutDone.store(true, std::memory_order_release);
    cutDone.notify_all();
  };
  if (coresFree && length.entries >= SummariseAsTheyComeFrom) {
    // The tiles' threads are woken first and summarise the records as they come: a long
    // picture's summaries on one thread take longer than waking them. The one that merges the
    // last chunk cuts the tiles; the others wait for it, which is short.
    SummaryGathering gathering(picture, width, canvasRows, std::clamp(total / (4 * threads), 1, SummaryChunk), true,
                               summaries);
    const std::function<void(int)> together = [&](int) {
      if (gathering.TakePart()) {
        cutForWaiting();
      } else {
        AwaitShortly(cutDone);
      }
      job.Run();
    };
    // The calling thread takes tiles too, unless it reports progress.
    if (control.progress) {
      ReplayWorkers::Shared().RunTogether(threads, together, progress);
    } else {
      ReplayWorkers::Shared().RunWithCaller(threads, together);
    }
  } else if (shared && !control.progress && length.work >= WakeFirstWork && freeCores >= threads) {
    // On a quiet machine the calling thread summarises the records alone (faster than threads
    // that are still waking) and cuts the tiles while the others wake one another; they wait
    // for the cut, and those the cut leaves without a tile take pieces of the others' tiles.
    // (On a busy one a thread that waits for the cut too long blocks, and may be woken too late
    // to paint: there the threads are woken all at once once the tiles are cut.)
    const std::function<void(int)> cutFirst = [&](int i) {
      if (i == 0) {
        summaries = Summarise(picture, width, canvasRows, 1, true);
        cutForWaiting();
      } else {
        AwaitShortly(cutDone);
      }
      job.Run();
    };
    ReplayWorkers::Shared().RunWithCaller(threads, cutFirst, ReplayWorkers::Waking::InTree);
  } else {
    if (shared || mayPassBy) summaries = Summarise(picture, width, canvasRows, threads, shared);
    cut(false);
    cutDone.store(true, std::memory_order_release);
    // With no one waiting for progress the calling thread paints tiles too, one tile alone:
    // handing it over would only add latency.
    // A build without threads paints every tile here, and never starts the workers.
    const int taking = std::min(runners, job.cutTiles);
    if (SingleThread || (taking == 1 && !control.progress)) {
      job.Run();
    } else if (!control.progress) {
      ReplayWorkers::Shared().RunWithCaller(taking, [&](int) { job.Run(); });
    } else {
      ReplayWorkers::Shared().RunTogether(
          taking, [&](int) { job.Run(); }, progress);
    }
  }

  ReplayEnd end = tiles.front().end;
  end.tiles = job.cutTiles;
  end.pieces = job.published.load(std::memory_order_acquire) - job.cutTiles;
  end.tileRows = grid.rows, end.tileColumns = grid.columns;
  end.partlyReplayed = 0;
  for (int i = 0; i < job.cutTiles + end.pieces; ++i) {
    const Tile& t = tiles[std::size_t(i)];
    end.completed = end.completed && t.end.completed;
    end.partlyReplayed += t.end.partlyReplayed;
    pixels.MarkDirty(t.dirty);
  }
  progress();
  return end;
}

}  // namespace pelluma
