#include "engines/EngineRuns.h"

#include "engines/RecentValues.h"

namespace pelluma {

const MixTable& MixTableFor(const MixPaint& paint) {
  thread_local RecentValues<MixTable> tables;
  return tables.Find([&](const MixTable& table) { return table.Paint() == paint; }, paint);
}

template <class Paint>
MergingRuns<Paint>::MergingRuns(DrawingSurface& surface, Paint paint, int stripTop)
    : PixelRuns(surface, stripTop),
      paint_(paint),
      columns_(surface.Pixels().WriteBottom()),
      width_(surface.Pixels().Width()),
      firstColumn_(surface.Pixels().WriteLeft()),
      lastColumn_(surface.Pixels().WriteRight() - 1),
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

template <class Paint>
MergingRuns<Paint>::~MergingRuns() {
  Flush();
  spans_->inUse = false;
}

template <class Paint>
void MergingRuns<Paint>::Flush() {
  PendingRowRuns(spans_->rows.data(), rowLo_, rowHi_, paint_);
  PendingColumnsAlongRows(columns_, spans_->columns.data(), columnLo_, columnHi_, paint_);
  CloseColumns(columns_, paint_);
  rowLo_ = columnLo_ = INT_MAX, rowHi_ = columnHi_ = INT_MIN;
  PixelRuns::Flush();
}

template class MergingRuns<SetWord>;
template class MergingRuns<MixWord>;

}  // namespace pelluma
