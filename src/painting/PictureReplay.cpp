#include "painting/PictureReplay.h"

#include "painting/PixelOps.h"

namespace pelluma {
PictureReplay::PictureReplay(const PaintTarget& target, std::int16_t strokeJoined, SegmentDelta delta,
                             const StrokeHistory& history)
    : target_(target), strokeJoined_(strokeJoined), delta_(delta), history_(history) {}

void PictureReplay::ReplayPicture(const PictureDocument& picture) {
  StartPicture();
  picture.ForEach([this](const StrokeRecord& r) { ReplayRecord(r); });
}

void PictureReplay::ReplayRecord(const StrokeRecord& record) {
  ReplayRecord(record, [](int) { return false; });
}

void PictureReplay::ReplayMixPixel(std::int16_t X, std::int16_t Y, std::uint8_t W, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b) {
  ApplyPixel(target_.Surface.Pixels(), X, Y, WateryMix({W, r, g, b}));
}

}  // namespace pelluma
