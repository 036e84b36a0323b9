// The growth rule of the picture collection.
#include "document/PictureDocument.h"

#include <algorithm>
#include <iterator>

namespace pelluma {

PictureDocument::PictureDocument(int capacity, int growthStep)
    : capacity_(std::clamp(capacity, 0, LargestPictureCapacity)), growthStep_(std::max(growthStep, 1)) {}

bool PictureDocument::Append(SharedRecord record) {
  if (!record || IsFull()) return false;
  const bool grow = Count() >= capacity_;
  // If the vector cannot grow, push_back leaves it as it was, and so the whole picture.
  records_.push_back(std::move(record));
  if (grow) capacity_ = std::min(capacity_ + growthStep_, LargestPictureCapacity);
  return true;
}

std::vector<SharedRecord> PictureDocument::TakeFrom(int first) {
  const auto from = records_.begin() + std::clamp(first, 0, Count());
  std::vector<SharedRecord> taken(std::make_move_iterator(from), std::make_move_iterator(records_.end()));
  records_.erase(from, records_.end());
  return taken;
}

void PictureDocument::PutBack(std::vector<SharedRecord>&& records, int capacity) {
  for (auto& r : records)
    if (r && !IsFull()) records_.push_back(std::move(r));
  capacity_ = std::clamp(capacity, Count(), LargestPictureCapacity);
}

std::vector<SharedRecord> PictureDocument::ShareRecords(int first) const {
  return {records_.begin() + std::clamp(first, 0, Count()), records_.end()};
}

}  // namespace pelluma
