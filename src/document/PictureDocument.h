// The picture: the ordered collection of stroke records, only ever appended to. A record never
// changes once made, so the records are shared: the recovery journal's writer holds the ones it
// writes without a copy, whatever the window does with its picture meanwhile.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "document/StrokeRecord.h"

namespace pelluma {

inline constexpr int NewPictureCapacity = 50;
inline constexpr int NewPictureGrowthStep = 50;
inline constexpr int LargestPictureCapacity = 16380;

// One record, shared by the pictures and the journal steps that hold it.
using SharedRecord = std::shared_ptr<const StrokeRecord>;

class PictureDocument {
 public:
  PictureDocument() = default;  // a new picture: capacity 50, growth step 50
  // A picture about to take the records of a file; capacity is limited to 16380 and a
  // growth step below 1 is taken as 1, so that a full collection can always grow.
  PictureDocument(int capacity, int growthStep);

  int Count() const { return static_cast<int>(records_.size()); }
  int Capacity() const { return capacity_; }
  int GrowthStep() const { return growthStep_; }
  bool IsFull() const { return Count() >= LargestPictureCapacity; }

  // False, with the record dropped, when the picture already holds 16380 records.
  bool Append(SharedRecord record);

  // Undo and redo: the records from `first` on taken out, in order, and records put back at the
  // end with the capacity the picture had with them (a collection grown by appends never shrinks,
  // so the capacity goes back with the records).
  std::vector<SharedRecord> TakeFrom(int first);
  void PutBack(std::vector<SharedRecord>&& records, int capacity);

  const StrokeRecord& Record(int i) const { return *records_.at(static_cast<std::size_t>(i)); }
  // The records from `first` on, shared: a few pointers each, however large the picture.
  std::vector<SharedRecord> ShareRecords(int first = 0) const;

  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& r : records_) f(static_cast<const StrokeRecord&>(*r));
  }

 private:
  std::vector<SharedRecord> records_;
  int capacity_ = NewPictureCapacity;
  int growthStep_ = NewPictureGrowthStep;
};

}  // namespace pelluma
