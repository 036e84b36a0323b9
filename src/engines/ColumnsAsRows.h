// Column runs painted along rows. A column run writes one pixel per row, each a row pitch from
// the last; a long step's or a pass's runs lie side by side, so each row's pixels from a run of
// columns are painted here as one stretch along the row when the runs leave that row. Every
// pixel of every run is still visited once: only the order of the visits changes, which is free
// for runs of one paint (setting a colour, or mixing a paint in, depends only on the pixel).
#pragma once
#include <algorithm>
#include <vector>

namespace pelluma {

class ColumnsAsRows {
 public:
  // rows: one more than the last row a run may reach.
  explicit ColumnsAsRows(int rows);
  ~ColumnsAsRows();
  ColumnsAsRows(const ColumnsAsRows&) = delete;
  ColumnsAsRows& operator=(const ColumnsAsRows&) = delete;

  // Rows first .. last (first <= last, all within the array) of column x. paint(y, x0, x1)
  // paints row y from column x0 to x1, x0 <= x1.
  template <class PaintRow>
  void Column(int x, int first, int last, PaintRow&& paint) {
    const int d = x - x_;
    if (from_ <= to_ && (d == 1 || d == -1) && (step_ == 0 || d == step_)) {
      // The next column on: the rows the run leaves are painted, those it reaches are opened.
      step_ = d;
      for (int y = from_; y <= std::min(to_, first - 1); ++y) PaintStretch(y, paint);
      for (int y = std::max(from_, last + 1); y <= to_; ++y) PaintStretch(y, paint);
      for (int y = first; y <= std::min(last, from_ - 1); ++y) start_[y] = x;
      for (int y = std::max(first, to_ + 1); y <= last; ++y) start_[y] = x;
    } else {
      Close(paint);
      for (int y = first; y <= last; ++y) start_[y] = x;
    }
    x_ = x, from_ = first, to_ = last;
  }

  // Paints every open stretch.
  template <class PaintRow>
  void Close(PaintRow&& paint) {
    for (int y = from_; y <= to_; ++y) PaintStretch(y, paint);
    from_ = 1, to_ = 0, step_ = 0;
  }

 private:
  template <class PaintRow>
  void PaintStretch(int y, PaintRow& paint) {
    paint(y, std::min(start_[y], x_), std::max(start_[y], x_));
  }

  std::vector<int>* rows_;  // the thread's buffer, or own_ while another object holds it
  std::vector<int> own_;
  int* start_;             // per row, the column its open stretch began at
  int x_ = 0, step_ = 0;   // the last column, and the direction the columns go (0: not yet known)
  int from_ = 1, to_ = 0;  // the open rows: the last column's run
};

}  // namespace pelluma
