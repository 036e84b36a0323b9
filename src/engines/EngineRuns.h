// The two paint families' runs, the only way the segment engines touch pixels: a column run that
// stops at StripTop and a row run that leaves rows to the engine. Opaque runs set the paint
// colour; mixing runs mix each pixel with the paint, reading it afresh on every visit.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engines/CapSpans.h"
#include "engines/ColumnsAsRows.h"
#include "engines/SegmentPasses.h"
#include "surface/Colour.h"
#include "surface/DrawingSurface.h"
#include "surface/MixRule.h"
#include "surface/PixelArray.h"

namespace pelluma {

// The table of a paint the thread mixed with lately (see RecentValues).
const MixTable& MixTableFor(const MixPaint& paint);

// The clipping both families share: a run on the pixel array touches only its client pixels, and
// a column run nothing at or below StripTop. The rectangle the runs wrote is gathered here and
// marked dirty on the pixel array once, by Flush() or at the end of the runs' life.
class PixelRuns {
  // Bounds are kept in 64-bit integers, which the 32-bit pixel stores cannot alias, so that the
  // compiler need not read them again after every run.
  using Bound = std::int64_t;

 protected:
  PixelRuns(DrawingSurface& surface, int stripTop)
      : pixels_(surface.Pixels()),
        base_(pixels_.Row(0)),
        stride_(std::size_t(pixels_.Stride())),
        firstColumn_(pixels_.WriteLeft()),
        lastColumn_(pixels_.WriteRight() - 1),
        writeTop_(pixels_.WriteTop()),
        columnBottom_(std::min(pixels_.WriteBottom(), stripTop) - 1),
        rowBottom_(pixels_.WriteBottom() - 1) {}
  ~PixelRuns() { Flush(); }
  PixelRuns(const PixelRuns&) = delete;
  PixelRuns& operator=(const PixelRuns&) = delete;

 public:
  VisibleLines Visible() const { return {int(firstColumn_), int(lastColumn_), int(writeTop_), int(columnBottom_)}; }
  void Flush() {
    if (left_ <= right_) pixels_.MarkDirty(int(left_), int(top_), int(right_), int(bottom_));
    left_ = top_ = INT_MAX, right_ = bottom_ = INT_MIN;
  }

 protected:
  template <class Op>
  void ColumnRun(int x, int yFrom, int yTo, Op op) {
    const Bound first = std::max<Bound>(yFrom, writeTop_), last = std::min<Bound>(yTo, columnBottom_);
    if (x < firstColumn_ || x > lastColumn_ || first > last) return;
    PixelArray::Word* p = base_ + std::size_t(first) * stride_ + std::size_t(x);
    const std::size_t stride = stride_;
    for (Bound n = last - first + 1; n > 0; --n, p += stride) op(*p);
    Note(x, first, x, last);
  }

  // The same visits as ColumnRun, painted along rows by `columns` (see ColumnsAsRows); op is a
  // row operation as RowRun takes it. The pixels are set by CloseColumns at the latest.
  template <class Op>
  void ColumnAlongRows(ColumnsAsRows& columns, int x, int yFrom, int yTo, Op op) {
    const Bound first = std::max<Bound>(yFrom, writeTop_), last = std::min<Bound>(yTo, columnBottom_);
    if (x < firstColumn_ || x > lastColumn_ || first > last) return;
    columns.Column(x, int(first), int(last), RowPainter(op));
    Note(x, first, x, last);
  }
  template <class Op>
  void CloseColumns(ColumnsAsRows& columns, Op op) {
    columns.Close(RowPainter(op));
  }

  // The cap pass's spans on rows top + kFirst .. top + kLast, each row's leading span and then
  // its trailing one, as RowRun would paint them one by one; the rows' bounds and the changed
  // rectangle are worked out once for all of them.
  template <class Op>
  void CapRowRuns(int top, int kFirst, int kLast, const CapSpans& spans, Op op) {
    const Bound first = std::max<Bound>(Bound{top} + kFirst, writeTop_),
                last = std::min<Bound>(Bound{top} + kLast, rowBottom_);
    const Bound leftmost = firstColumn_, rightmost = lastColumn_;
    Bound left = INT_MAX, right = INT_MIN, highest = INT_MAX, lowest = INT_MIN;
    const auto span = [&](PixelArray::Word * row, Bound y, Bound from, Bound to) __attribute__((always_inline)) {
      from = std::max(from, leftmost), to = std::min(to, rightmost);
      if (from > to) return;
      op(row + from, row + to + 1);
      left = std::min(left, from), right = std::max(right, to), highest = std::min(highest, y), lowest = y;
    };
    for (Bound y = first; y <= last; ++y) {
      const std::size_t k = std::size_t(y - top);
      const int flags = spans.flags[k];
      if (!(flags & CapLineSpans::Visible)) continue;
      PixelArray::Word* row = base_ + std::size_t(y) * stride_;
      span(row, y, spans.leadFrom[k], spans.leadTo[k]);
      if (flags & CapLineSpans::Trailing) span(row, y, spans.trailFrom[k], spans.trailTo[k]);
    }
    if (left <= right) Note(left, highest, right, lowest);
  }

  // Rows lo .. hi's pending spans (none where from > to), each painted as RowRun paints it and
  // left empty; the rows' bounds and the changed rectangle are worked out once for all of them.
  template <class Op>
  void PendingRowRuns(PendingSpan* rows, int lo, int hi, Op op) {
    const Bound top = writeTop_, bottom = rowBottom_, leftmost = firstColumn_, rightmost = lastColumn_;
    Bound left = INT_MAX, right = INT_MIN, highest = INT_MAX, lowest = INT_MIN;
    for (int y = lo; y <= hi; ++y) {
      PendingSpan& s = rows[std::size_t(y)];
      const Bound from = std::max<Bound>(s.from, leftmost), to = std::min<Bound>(s.to, rightmost);
      s = {};
      if (from > to || y < top || y > bottom) continue;
      PixelArray::Word* row = base_ + std::size_t(y) * stride_;
      op(row + from, row + to + 1);
      left = std::min(left, from), right = std::max(right, to), highest = std::min<Bound>(highest, y), lowest = y;
    }
    if (left <= right) Note(left, highest, right, lowest);
  }
  // Columns lo .. hi's pending spans the same way, painted along rows by `columns` as
  // ColumnAlongRows paints them, but for spans of fewer than ShortColumn pixels.
  static constexpr int ShortColumn = 16;
  template <class Op>
  void PendingColumnsAlongRows(ColumnsAsRows& columns, PendingSpan* spans, int lo, int hi, Op op) {
    const Bound top = writeTop_, bottom = columnBottom_, leftmost = firstColumn_, rightmost = lastColumn_;
    Bound left = INT_MAX, right = INT_MIN, highest = INT_MAX, lowest = INT_MIN;
    const auto paint = RowPainter(op);
    for (int x = lo; x <= hi; ++x) {
      PendingSpan& s = spans[std::size_t(x)];
      const Bound first = std::max<Bound>(s.from, top), last = std::min<Bound>(s.to, bottom);
      s = {};
      if (first > last || x < leftmost || x > rightmost) continue;
      if (last - first < ShortColumn) {
        // A few pixels cost less written straight than as pieces of rows.
        PixelArray::Word* p = base_ + std::size_t(first) * stride_ + std::size_t(x);
        for (Bound n = last - first + 1; n > 0; --n, p += stride_) op(*p);
      } else {
        columns.Column(x, int(first), int(last), paint);
      }
      left = std::min<Bound>(left, x), right = x, highest = std::min(highest, first), lowest = std::max(lowest, last);
    }
    if (left <= right) Note(left, highest, right, lowest);
  }

  template <class Op>
  void RowRun(int xFrom, int xTo, int y, Op op) {
    const Bound first = std::max<Bound>(xFrom, firstColumn_), last = std::min<Bound>(xTo, lastColumn_);
    if (y < writeTop_ || y > rowBottom_ || first > last) return;
    PixelArray::Word* row = base_ + std::size_t(y) * stride_;
    op(row + first, row + last + 1);
    Note(first, y, last, y);
  }

 private:
  template <class Op>
  auto RowPainter(Op op) {
    return [this, op](int y, int x0, int x1) {
      PixelArray::Word* row = base_ + std::size_t(y) * stride_;
      op(row + x0, row + x1 + 1);
    };
  }
  void Note(Bound left, Bound top, Bound right, Bound bottom) {
    left_ = std::min(left_, left), top_ = std::min(top_, top);
    right_ = std::max(right_, right), bottom_ = std::max(bottom_, bottom);
  }

  PixelArray& pixels_;
  PixelArray::Word* base_;
  std::size_t stride_;
  Bound firstColumn_, lastColumn_, writeTop_;  // the columns and the first row it may write
  Bound columnBottom_;                         // the last row a column run may write: above StripTop and in the array
  Bound rowBottom_;
  Bound left_ = INT_MAX, top_ = INT_MAX, right_ = INT_MIN, bottom_ = INT_MIN;
};

// The passes of a long step of a big dab, whose column runs lie side by side across the whole
// step and are long: those are worth painting along rows. A short step's few columns, and a
// small dab's short ones, cost less written straight.
inline constexpr int AlongRowsFromRadius = 8;
inline bool AlongRows(Pass pass, int r) { return pass >= Pass::L1 && r >= AlongRowsFromRadius; }

// The two families' pixel operations, on one pixel and on a row of them: the paint colour set,
// or the paint mixed in.
struct SetWord {
  static constexpr bool RepeatFree = true;  // a pixel set twice is as a pixel set once
  PixelArray::Word w;
  void operator()(PixelArray::Word& p) const { p = w; }
  void operator()(PixelArray::Word* p, PixelArray::Word* end) const { PixelArray::FillRun(p, end, w); }
};
struct MixWord {
  static constexpr bool RepeatFree = false;
  const MixTable* mix;
  void operator()(PixelArray::Word& p) const { p = mix->Mix(p); }
  void operator()(PixelArray::Word* p, PixelArray::Word* end) const { mix->MixRun(p, end); }
};

// The runs of one family, whose pixel operation is Paint. Column runs of a long step's passes
// (see AlongRows), or before any pass is named, are painted along rows (ColumnsAsRows), at
// Flush() or the end of the runs' life at the latest.
template <class Paint>
class FamilyRuns : PixelRuns {
 public:
  using PixelRuns::Visible;
  FamilyRuns(DrawingSurface& surface, Paint paint, int stripTop)
      : PixelRuns(surface, stripTop), paint_(paint), columns_(surface.Pixels().WriteBottom()) {}
  ~FamilyRuns() { Flush(); }
  FamilyRuns(const FamilyRuns&) = delete;
  FamilyRuns& operator=(const FamilyRuns&) = delete;

  void BeginPass(Pass pass, int r) { alongRows_ = AlongRows(pass, r); }
  // Inlined into the passes, as the merging runs' are.
  [[gnu::always_inline]] void Column(int x, int yFrom, int yTo) {
    if (alongRows_) return ColumnAlongRows(columns_, x, yFrom, yTo, paint_);
    ColumnRun(x, yFrom, yTo, paint_);
  }
  [[gnu::always_inline]] void Row(int xFrom, int xTo, int y) { RowRun(xFrom, xTo, y, paint_); }
  void CapRows(int top, int kFirst, int kLast, const CapSpans& spans) { CapRowRuns(top, kFirst, kLast, spans, paint_); }
  void Flush() {
    CloseColumns(columns_, paint_);
    PixelRuns::Flush();
  }

 private:
  Paint paint_;
  ColumnsAsRows columns_;
  bool alongRows_ = true;  // until a pass is named
};

// The opaque family's column and row runs: every visited pixel becomes the paint colour.
class OpaqueRuns : public FamilyRuns<SetWord> {
 public:
  OpaqueRuns(DrawingSurface& surface, Colour paint, int stripTop)
      : FamilyRuns(surface, {PixelArray::ToWord(paint)}, stripTop) {}
};

// The runs of all the steps of one record, in one family: Paint as for FamilyRuns. Every
// write of a record is the same pixel operation, which depends on the pixel alone, so the
// order of the visits within a record is free; only how often each pixel is visited counts.
// Each row and each column keeps one pending span, a run that joins it widens it, and the
// pixels are set when a run that does not join arrives, or at Flush(). A run joins where the
// visits stay as they were: for a paint that gives the same pixel however often it is applied
// (Paint::RepeatFree, setting a colour) a run that touches or overlaps the pending span; for
// any other (mixing) only a run that touches it without overlapping. A big brush in short steps
// lays its runs side by side on every line, so a line is painted once per stretch instead of
// once per step, along the row at the memory's pace instead of a short piece per step.
// Flush() (or the end of the object's life) must come before anything reads the pixels or
// applies another operation: at the end of the record at the latest.
template <class Paint>
class MergingRuns : PixelRuns {
 public:
  using PixelRuns::Visible;
  MergingRuns(DrawingSurface& surface, Paint paint, int stripTop);
  ~MergingRuns();
  MergingRuns(const MergingRuns&) = delete;
  MergingRuns& operator=(const MergingRuns&) = delete;

  // Inlined into the passes: a run is a few instructions here, the call cost as much again.
  [[gnu::always_inline]] void Column(int x, int yFrom, int yTo) {
    if constexpr (!Paint::RepeatFree)
      if (!joining_) return ColumnRun(x, yFrom, yTo, paint_);
    if (x < firstColumn_ || x > lastColumn_ || yFrom > yTo) return;
    Pending& s = spans_->columns[std::size_t(x)];
    if (s.from > s.to) return Start(s, yFrom, yTo, columnLo_, columnHi_, x);
    if (Joins(s, yFrom, yTo)) return;
    FillColumn(x, s);
    s = {yFrom, yTo};
  }
  [[gnu::always_inline]] void Row(int xFrom, int xTo, int y) {
    if constexpr (!Paint::RepeatFree)
      if (!joining_) return RowRun(xFrom, xTo, y, paint_);
    if (y < rowTop_ || y > rowBottom_ || xFrom > xTo) return;
    Pending& s = spans_->rows[std::size_t(y)];
    if (s.from > s.to) return Start(s, xFrom, xTo, rowLo_, rowHi_, y);
    if (Joins(s, xFrom, xTo)) return;
    FillRow(y, s);
    s = {xFrom, xTo};
  }
  // The cap pass's spans on rows top + kFirst .. top + kLast, joined as Row() joins them one by
  // one. Where any overlap joins, most lines at once, the few that need more (a trailing span,
  // or a span apart from the pending one) after them, each line in its own order.
  void CapRows(int top, int kFirst, int kLast, const CapSpans& spans) {
    if constexpr (!Paint::RepeatFree)
      if (!joining_) return CapRowRuns(top, kFirst, kLast, spans, paint_);
    kFirst = std::max(kFirst, rowTop_ - top), kLast = std::min(kLast, rowBottom_ - top);
    if (kFirst > kLast) return;
    Pending* const rows = spans_->rows.data();
    // Every row of the pass may now be pending; Flush() passes over those that are not.
    rowLo_ = std::min(rowLo_, top + kFirst), rowHi_ = std::max(rowHi_, top + kLast);
    const auto join = [&](int y, int from, int to) __attribute__((always_inline)) {
      JoinRow(rows[std::size_t(y)], y, from, to);
    };
    if constexpr (Paint::RepeatFree) {
      CapSpans::Marks& rest = rest_;
      if (!JoinPlainCapRows(rows + (top + kFirst), spans, kFirst, kLast, rest)) return;
      for (int k = kFirst; k <= kLast; ++k) {
        if (!rest[std::size_t(k)]) continue;
        join(top + k, spans.leadFrom[std::size_t(k)], spans.leadTo[std::size_t(k)]);
        if (spans.flags[std::size_t(k)] & CapLineSpans::Trailing)
          join(top + k, spans.trailFrom[std::size_t(k)], spans.trailTo[std::size_t(k)]);
      }
    } else {
      for (int k = kFirst; k <= kLast; ++k) {
        const int flags = spans.flags[std::size_t(k)];
        if (!(flags & CapLineSpans::Visible)) continue;
        join(top + k, spans.leadFrom[std::size_t(k)], spans.leadTo[std::size_t(k)]);
        if (flags & CapLineSpans::Trailing)
          join(top + k, spans.trailFrom[std::size_t(k)], spans.trailTo[std::size_t(k)]);
      }
    }
  }
  // The same for the cap pass of a big dab, from the dabs' extents: each line's spans are
  // worked out and joined at once (JoinCapLines, or JoinTouchingCapLines for a paint that
  // joins only touching runs), and only the few lines that need more are joined again here.
  // Only while JoinsCapLines().
  void CapLines(int top, int kFirst, int kLast, int far, bool forward, const CapDabs& dabs, const CapLine& l) {
    kFirst = std::max(kFirst, rowTop_ - top), kLast = std::min(kLast, rowBottom_ - top);
    if (kFirst > kLast) return;
    Pending* const rows = spans_->rows.data();
    rowLo_ = std::min(rowLo_, top + kFirst), rowHi_ = std::max(rowHi_, top + kLast);
    CapSpans& spans = lineSpans_;
    bool anyLeft;
    if constexpr (Paint::RepeatFree) {
      anyLeft = JoinCapLines(far, forward, dabs, kFirst, kLast, l, rows + (top + kFirst), lineMarks_, spans);
    } else {
      JoinTally tally;
      anyLeft =
          JoinTouchingCapLines(far, forward, dabs, kFirst, kLast, l, rows + (top + kFirst), lineMarks_, spans, tally);
      Weigh(tally.met, tally.pixels);
    }
    if (!anyLeft) return;
    ForEachMarkedLine(lineMarks_, kFirst, kLast, [&](int k) {
      const std::size_t i = std::size_t(k);
      Pending& s = rows[std::size_t(top + k)];
      JoinRow(s, top + k, spans.leadFrom[i], spans.leadTo[i]);
      if (spans.flags[i] & CapLineSpans::Trailing) JoinRow(s, top + k, spans.trailFrom[i], spans.trailTo[i]);
    });
  }
  // Whether CapLines may take the cap pass: a paint that joins only touching runs goes straight
  // to the pixels once it has given up joining.
  bool JoinsCapLines() const { return Paint::RepeatFree || joining_; }
  // Paints every pending span and marks them dirty.
  void Flush();
  // Whether runs are still joined (see Joins); for the tests.
  bool Joining() const { return joining_; }

  using Pending = PendingSpan;
  struct Lines {
    std::vector<Pending> rows, columns;
    bool inUse = false;
  };

 private:
  // Widens the pending span s by [from, to] where the visits allow it (see the class).
  bool Joins(Pending& s, int from, int to) {
    if constexpr (Paint::RepeatFree) {
      if (from > s.to + 1 || to < s.from - 1) return false;
      s.from = std::min(s.from, from), s.to = std::max(s.to, to);
    } else {
      const bool joins = from == s.to + 1 || to == s.from - 1;
      if (joins) s.from = std::min(s.from, from), s.to = std::max(s.to, to);
      Weigh(1, joins ? to - from + 1 : 0);
      return joins;
    }
    return true;
  }
  // Runs that only touch join where a stroke's long steps go on side by side, not where it
  // wanders in short steps. There, keeping the runs pending costs more than it saves (the
  // runs that cannot join their line's pending span set its pixels a step late, and the few
  // that join add only a few pixels), so after the first runs that met a pending span the runs
  // of the rest of the record go straight to the pixels unless those runs joined at least
  // JoinedPixels pixels each on the average (the cap lines of a big dab are weighed a pass at
  // a time, so the choice may take in a few more runs). The pending spans stay until Flush():
  // the order of the visits is free.
  static constexpr int WeighedRuns = 1024, JoinedPixels = 4;
  // `met` more runs met a pending span, and those that joined it had `joinedPixels` pixels.
  void Weigh(int met, std::int64_t joinedPixels) {
    joined_ += joinedPixels;
    const bool weighed = met_ >= WeighedRuns;
    met_ += met;
    if (!weighed && met_ >= WeighedRuns) joining_ = joined_ >= JoinedPixels * met_;
  }
  // Row y's span [from, to] into its pending span s, whose rows are already counted as pending.
  [[gnu::always_inline]] void JoinRow(Pending& s, int y, int from, int to) {
    if (from > to) return;
    if (s.from > s.to) {
      s = {from, to};
    } else if (!Joins(s, from, to)) {
      FillRow(y, s);
      s = {from, to};
    }
  }
  // The first span of a line since the last Flush().
  static void Start(Pending& s, int from, int to, int& lo, int& hi, int line) {
    s = {from, to};
    lo = std::min(lo, line), hi = std::max(hi, line);
  }
  void FillColumn(int x, const Pending& s) { ColumnRun(x, s.from, s.to, paint_); }
  void FillRow(int y, const Pending& s) { RowRun(s.from, s.to, y, paint_); }

  Lines* spans_;
  Lines own_;  // used only when this thread's shared lines are taken by another object
  Paint paint_;
  ColumnsAsRows columns_;   // Flush() paints the pending columns, side by side, along rows
  CapSpans::Marks rest_;    // the lines CapRows leaves to itself
  CapLineMarks lineMarks_;  // the lines CapLines leaves to itself
  CapSpans lineSpans_;      // and their spans
  int width_, firstColumn_, lastColumn_, rowTop_, rowBottom_;
  int rowLo_ = INT_MAX, rowHi_ = INT_MIN, columnLo_ = INT_MAX, columnHi_ = INT_MIN;  // lines that may be pending
  bool joining_ = true;
  int met_ = 0;              // runs that met a pending span
  std::int64_t joined_ = 0;  // and the pixels of those that joined it
};

// The opaque family's runs for all the steps of one record.
class MergingOpaqueRuns : public MergingRuns<SetWord> {
 public:
  MergingOpaqueRuns(DrawingSurface& surface, Colour paint, int stripTop)
      : MergingRuns(surface, {PixelArray::ToWord(paint)}, stripTop) {}
};

// The mixing family's column and row runs: every visited pixel is mixed with the paint by the
// mix rule (MixColours).
class MixingRuns : public FamilyRuns<MixWord> {
 public:
  MixingRuns(DrawingSurface& surface, const MixPaint& paint, int stripTop)
      : FamilyRuns(surface, {&MixTableFor(paint)}, stripTop) {}
};

// The mixing family's runs for all the steps of one record.
class MergingMixingRuns : public MergingRuns<MixWord> {
 public:
  MergingMixingRuns(DrawingSurface& surface, const MixPaint& paint, int stripTop)
      : MergingRuns(surface, {&MixTableFor(paint)}, stripTop) {}
};

}  // namespace pelluma
