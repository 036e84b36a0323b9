#include "engines/EngineRuns.h"

#include <array>
#include <optional>

namespace pelluma {

const MixTable& MixTableFor(const MixPaint& paint) {
  // A few tables, so that strokes that take turns with two or three paints also find theirs.
  static constexpr int Kept = 4;
  thread_local std::array<std::optional<MixTable>, Kept> tables;
  thread_local int newest = 0;
  for (int i = 0; i < Kept; ++i) {
    const int k = (newest + i) % Kept;
    if (tables[std::size_t(k)] && tables[std::size_t(k)]->Paint() == paint) return *tables[std::size_t(k)];
  }
  newest = (newest + Kept - 1) % Kept;
  return tables[std::size_t(newest)].emplace(paint);
}

MergingOpaqueRuns::MergingOpaqueRuns(DrawingSurface& surface, Colour paint, int stripTop)
    : PixelRuns(surface, stripTop),
      word_(PixelArray::ToWord(paint)),
      columns_(surface.Pixels().WriteBottom()),
      width_(surface.Pixels().Width()),
      rowTop_(surface.Pixels().WriteTop()),
      rowBottom_(surface.Pixels().WriteBottom() - 1) {
  // The lines are kept from one record to the next, so that a record does not pay for a fresh
  // list per line; every span is left empty by Flush().
  thread_local Lines shared;
  spans_ = shared.inUse ? &own_ : &shared;
  spans_->inUse = true;
  if (spans_->rows.size() < std::size_t(rowBottom_ + 1)) spans_->rows.resize(std::size_t(rowBottom_ + 1));
  if (spans_->columns.size() < std::size_t(width_)) spans_->columns.resize(std::size_t(width_));
}

MergingOpaqueRuns::~MergingOpaqueRuns() {
  Flush();
  spans_->inUse = false;
}

void MergingOpaqueRuns::Flush() {
  for (int y = rowLo_; y <= rowHi_; ++y) {
    Pending& s = spans_->rows[std::size_t(y)];
    FillRow(y, s);
    s = {};
  }
  for (int x = columnLo_; x <= columnHi_; ++x) {
    Pending& s = spans_->columns[std::size_t(x)];
    ColumnAlongRows(columns_, x, s.from, s.to, SetWord{word_});
    s = {};
  }
  CloseColumns(columns_, SetWord{word_});
  rowLo_ = columnLo_ = INT_MAX, rowHi_ = columnHi_ = INT_MIN;
  PixelRuns::Flush();
}

}  // namespace pelluma
