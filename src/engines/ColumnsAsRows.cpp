#include "engines/ColumnsAsRows.h"

#include <array>

namespace pelluma {
namespace {

struct SharedRows {
  std::vector<int> rows;
  bool inUse = false;
};
// A runs object lives for one engine step or one record, so the buffers are kept for the
// thread; two, as a record's merged runs and a long step's runs are alive at once.
thread_local std::array<SharedRows, 2> shared;

}  // namespace

ColumnsAsRows::ColumnsAsRows(int rows) {
  rows_ = &own_;
  for (SharedRows& s : shared) {
    if (s.inUse) continue;
    s.inUse = true, rows_ = &s.rows;
    break;
  }
  if (rows_->size() < std::size_t(std::max(rows, 0))) rows_->resize(std::size_t(rows));
  start_ = rows_->data();
}

ColumnsAsRows::~ColumnsAsRows() {
  for (SharedRows& s : shared)
    if (rows_ == &s.rows) s.inUse = false;
}

}  // namespace pelluma
