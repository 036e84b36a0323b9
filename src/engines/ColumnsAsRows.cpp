#include "engines/ColumnsAsRows.h"

namespace pelluma {
namespace {

struct SharedRows {
  std::vector<int> rows;
  bool inUse = false;
};
thread_local SharedRows shared;

}  // namespace

ColumnsAsRows::ColumnsAsRows(int rows) {
  // A runs object lives for one engine step or one record: the buffer is kept for the thread.
  rows_ = shared.inUse ? &own_ : &shared.rows;
  if (rows_ == &shared.rows) shared.inUse = true;
  if (rows_->size() < std::size_t(std::max(rows, 0))) rows_->resize(std::size_t(rows));
  start_ = rows_->data();
}

ColumnsAsRows::~ColumnsAsRows() {
  if (rows_ == &shared.rows) shared.inUse = false;
}

}  // namespace pelluma
