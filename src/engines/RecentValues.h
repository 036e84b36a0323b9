// A thread's few most recently made values of one kind: one record of a picture, or one live
// stroke, holds one paint and one brush, so after its first step every look-up finds its value,
// and strokes that take turns with two or three paints or brushes find theirs too.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace pelluma {

template <class T, int Kept = 4>
class RecentValues {
 public:
  // The kept value for which holds(value) is true, newest first; else a new T(args...) in place
  // of the oldest.
  template <class Holds, class... Args>
  const T& Find(Holds&& holds, Args&&... args) {
    for (int i = 0; i < Kept; ++i) {
      const std::optional<T>& value = kept_[std::size_t((newest_ + i) % Kept)];
      if (value && holds(*value)) return *value;
    }
    newest_ = (newest_ + Kept - 1) % Kept;
    return kept_[std::size_t(newest_)].emplace(std::forward<Args>(args)...);
  }

 private:
  std::array<std::optional<T>, Kept> kept_;
  int newest_ = 0;
};

}  // namespace pelluma
