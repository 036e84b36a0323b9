// The growth rule of the picture collection.
#include "document/PictureDocument.h"

#include <algorithm>

namespace pelluma {

PictureDocument::PictureDocument(int capacity, int growthStep)
    : capacity_(std::clamp(capacity, 0, LargestPictureCapacity)), growthStep_(std::max(growthStep, 1)) {}

bool PictureDocument::Append(std::unique_ptr<StrokeRecord> record) {
  if (!record || IsFull()) return false;
  const bool grow = Count() >= capacity_;
  // If the vector cannot grow, push_back leaves it as it was, and so the whole picture.
  records_.push_back(std::move(record));
  if (grow) capacity_ = std::min(capacity_ + growthStep_, LargestPictureCapacity);
  return true;
}

}  // namespace pelluma
