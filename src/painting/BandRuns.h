// The runs of a record's engine steps worked out once and handed to the bands they fall in: the
// banded replay computes every step's geometry once, on whichever thread is free, and each band
// then applies only its own share, in the order the engine made the runs.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "document/PointCodes.h"
#include "engines/CapSpans.h"
#include "engines/EngineRuns.h"
#include "engines/SegmentPasses.h"

namespace pelluma {

// One run clipped to one band, the start of a step's runs in that band, the way the column runs
// after it are painted (straight down, or along rows: see AlongRows), or a cap pass's spans on
// rows of the band, which the band joins as the serial replay does (MergingOpaqueRuns::CapRows).
struct BandRun {
  enum Kind : std::int16_t { Step, Column, Row, Along, CapRows };
  Kind kind;
  // The column, the row, for Step the step's entry index, for Along 1 or 0, for CapRows the
  // first row.
  std::int16_t line;
  // The run's ends; for CapRows the first row's place in the band's capLines and the rows.
  std::int16_t from, to;
};

// The runs of one band, and the cap spans they refer to.
struct BandRunList {
  std::vector<BandRun> runs;
  std::vector<CapLineSpans> capLines;
};

// Runs per band.
using BandRunLists = std::vector<BandRunList>;

// What the bands need of one record: its entries are cut into pieces, which different threads
// work out at once, each piece holding its runs per band; and per entry what the engine told
// its caller.
struct RecordRuns {
  static constexpr int PieceEntries = 64;
  static constexpr int Pieces = (PointBufferSize + PieceEntries - 1) / PieceEntries;
  std::array<BandRunLists, Pieces> pieces;
  std::array<std::uint8_t, PointBufferSize> stampDab{};  // 1: the step's engine asked for the dab
};

// The rows of every band: band b holds rows top[b] .. top[b + 1] - 1.
struct BandRows {
  std::vector<int> top;     // one more entry than bands: the last is the height
  std::vector<int> bandOf;  // per row of the client area
};

// The engines' Runs while a record's runs are worked out: clips like the pixel runs of the
// whole client area and cuts every run at the band borders.
class BandRunRecorder {
 public:
  BandRunRecorder(int width, int height, int stripTop, const BandRows& bands, BandRunLists& out);

  void BeginStep(int index) { step_ = std::int16_t(index); }
  // The bands paint each pass's columns as the serial replay does: a short step's or a small
  // dab's straight down.
  void BeginPass(Pass pass, int r) { along_ = AlongRows(pass, r) ? 1 : 0; }
  VisibleLines Visible() const { return {0, width_ - 1, 0, columnBottom_}; }
  void Column(int x, int yFrom, int yTo) {
    if (unsigned(x) >= unsigned(width_)) return;
    int first = yFrom < 0 ? 0 : yFrom;
    const int last = yTo < columnBottom_ ? yTo : columnBottom_;
    while (first <= last) {
      const int b = bands_.bandOf[std::size_t(first)];
      const int end = std::min(last, bands_.top[std::size_t(b) + 1] - 1);
      Push(b, {BandRun::Column, std::int16_t(x), std::int16_t(first), std::int16_t(end)});
      first = end + 1;
    }
  }
  void Row(int xFrom, int xTo, int y) {
    if (unsigned(y) >= unsigned(height_)) return;
    const int first = xFrom < 0 ? 0 : xFrom, last = xTo < width_ - 1 ? xTo : width_ - 1;
    if (first > last) return;
    Push(bands_.bandOf[std::size_t(y)], {BandRun::Row, std::int16_t(y), std::int16_t(first), std::int16_t(last)});
  }
  // The cap pass's spans on rows top + kFirst .. top + kLast, as they are: each band gets its
  // rows' lines in one piece.
  void CapRows(int top, int kFirst, int kLast, const CapSpans& spans) {
    int first = std::max(top + kFirst, 0);
    const int last = std::min(top + kLast, height_ - 1);
    while (first <= last) {
      const int b = bands_.bandOf[std::size_t(first)];
      const int end = std::min(last, bands_.top[std::size_t(b) + 1] - 1);
      std::vector<CapLineSpans>& lines = out_[std::size_t(b)].capLines;
      Push(b, {BandRun::CapRows, std::int16_t(first), std::int16_t(lines.size()), std::int16_t(end - first + 1)});
      for (int y = first; y <= end; ++y) {
        const std::size_t k = std::size_t(y - top);
        lines.push_back({spans.leadFrom[k], spans.leadTo[k], spans.trailFrom[k], spans.trailTo[k], spans.flags[k]});
      }
      first = end + 1;
    }
  }

 private:
  [[gnu::always_inline]] void Push(int b, BandRun run) {
    std::vector<BandRun>& v = out_[std::size_t(b)].runs;
    if (opened_[std::size_t(b)] != step_) [[unlikely]] {
      v.push_back({BandRun::Step, step_, 0, 0});
      opened_[std::size_t(b)] = step_;
    }
    if (run.kind == BandRun::Column && along_ != bandAlong_[std::size_t(b)]) [[unlikely]] {
      v.push_back({BandRun::Along, along_, 0, 0});
      bandAlong_[std::size_t(b)] = along_;
    }
    v.push_back(run);
  }

  int width_, height_, columnBottom_;
  const BandRows& bands_;
  BandRunLists& out_;
  std::int16_t step_ = -1;
  std::int16_t along_ = 1;               // until a pass is named
  std::vector<std::int16_t> opened_;     // per band, the step whose runs it holds last
  std::vector<std::int16_t> bandAlong_;  // per band, the way its last Along asked for; -1 none yet
};

// Reads one band's runs of a record step by step, in entry order; Runs is the family's pixel
// runs on the band.
class BandRunReader {
 public:
  // `pieces`: how many of the record's pieces were worked out; the others hold no runs of it.
  BandRunReader(const RecordRuns& runs, int pieces, int band)
      : runs_(runs), pieces_(pieces), band_(std::size_t(band)) {}

  // Whether step `index` has runs in the band; steps are asked about in entry order.
  bool Holds(int index) {
    const int piece = index / RecordRuns::PieceEntries;
    if (piece >= pieces_) return false;
    if (piece != piece_) piece_ = piece, next_ = 0;
    const std::vector<BandRun>& list = runs_.pieces[std::size_t(piece)][band_].runs;
    return next_ < list.size() && list[next_].line == index && list[next_].kind == BandRun::Step;
  }

  template <class Runs>
  void Apply(int index, Runs& runs) {
    if (!Holds(index)) return;
    const BandRunList& band = runs_.pieces[std::size_t(piece_)][band_];
    const std::vector<BandRun>& list = band.runs;
    for (++next_; next_ < list.size() && list[next_].kind != BandRun::Step; ++next_) {
      const BandRun& r = list[next_];
      if (r.kind == BandRun::Column) {
        runs.Column(r.line, r.from, r.to);
      } else if (r.kind == BandRun::Row) {
        runs.Row(r.from, r.to, r.line);
      } else if (r.kind == BandRun::CapRows) {
        CapRowsOf(band.capLines.data() + r.from, r.line, r.to, runs);
      } else if constexpr (requires { runs.PaintColumnsAlongRows(true); }) {
        runs.PaintColumnsAlongRows(r.line != 0);
      }
    }
  }

 private:
  // `count` lines of cap spans on rows top .. top + count - 1: joined at once by the merging
  // opaque runs, else one run after the other as the cap pass makes them (copying the lines
  // back into the cap pass's form costs the other runs more than it saves).
  template <class Runs>
  static void CapRowsOf(const CapLineSpans* lines, int top, int count, Runs& runs) {
    if constexpr (std::is_same_v<Runs, MergingOpaqueRuns>) {
      thread_local CapSpans spans;
      for (std::size_t k = 0; k < std::size_t(count); ++k) {
        spans.leadFrom[k] = lines[k].leadFrom, spans.leadTo[k] = lines[k].leadTo;
        spans.trailFrom[k] = lines[k].trailFrom, spans.trailTo[k] = lines[k].trailTo;
        spans.flags[k] = lines[k].flags;
      }
      runs.CapRows(top, 0, count - 1, spans);
    } else {
      for (int k = 0; k < count; ++k) {
        const CapLineSpans& s = lines[k];
        if (!(s.flags & CapLineSpans::Visible)) continue;
        runs.Row(s.leadFrom, s.leadTo, top + k);
        if (s.flags & CapLineSpans::Trailing) runs.Row(s.trailFrom, s.trailTo, top + k);
      }
    }
  }

  const RecordRuns& runs_;
  int pieces_;
  std::size_t band_;
  int piece_ = -1;
  std::size_t next_ = 0;
};

}  // namespace pelluma
