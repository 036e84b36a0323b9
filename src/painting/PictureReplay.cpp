/*
 * Replays a picture by emptying the history once, then passing each record to the templated
 * ReplayRecord with no step skipped.
 */
#include "painting/PictureReplay.h"

#include "painting/PixelOps.h"

namespace pelluma {
PictureReplay::PictureReplay(const PaintTarget& target, bool strokeJoined, SegmentDelta delta,
                             const StrokeHistory& history)
    : target_(target), strokeJoined_(strokeJoined), delta_(delta), history_(history) {}

// Only the history is reset here; strokeJoined_ and delta_ keep their earlier values.
void PictureReplay::ReplayPicture(const PictureDocument& picture) {
  StartPicture();
  picture.ForEach([this](const StrokeRecord& r) { ReplayRecord(r); });
}

void PictureReplay::ReplayRecord(const StrokeRecord& record) {
  ReplayRecord(record, [](int) { return false; });
}

}  // namespace pelluma
