// A picture painted over many times, as the tiled replay's pass-by needs one: 1,100 short random
// walks over a small canvas and below its strip, two in three opaque, one in ten of a 1-pixel
// brush, some of dabs only; and near the end two strokes long enough to run on over a second
// record, which opens with no start code.
#pragma once
#include <algorithm>

#include "document/PointRecorder.h"
#include "painting/RandomPictures.h"

namespace pelluma::test {

inline PictureDocument DeepPicture(int width, int height, std::uint64_t seed = 4242) {
  PictureRandom r(seed);
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  for (int s = 0; s < 1100; ++s) {
    const bool pixel = r.In(0, 9) == 0, opaque = r.In(0, 2) != 0;
    const auto size = std::uint8_t(pixel ? 1 : r.In(2, 70));
    const StrokePaint paint{std::uint8_t(opaque ? 0 : r.In(1, 40)), std::uint8_t(r.In(0, 255)),
                            std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255)), size};
    int x = r.In(-20, width + 20), y = r.In(-20, height);
    const int points = s == 1040 || s == 1070 ? PointBufferSize + 400 : r.In(20, 100);
    recorder.BeginStroke(picture, paint, true, x, y, r.In(0, 7) != 0);
    for (int i = 1; i < points; ++i) {
      x = std::clamp(x + r.In(-5, 5), -30, width + 30), y = std::clamp(y + r.In(-5, 5), -30, height - 10);
      recorder.AppendPoint(picture, x, y);
    }
    recorder.CloseStroke(picture);
  }
  (void)recorder.StoreBuffer(picture);
  return picture;
}

}  // namespace pelluma::test
