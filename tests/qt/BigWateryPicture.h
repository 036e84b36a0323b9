// A picture whose replay, and film, take a while: records of big watery brushes on random walks.
#pragma once
#include <algorithm>

#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "painting/RandomPictures.h"

namespace pelluma::test {

// Records of big watery brushes on random walks: enough that the replay takes a while.
inline PictureDocument BigWateryPicture(int records, int points) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  test::PictureRandom r(2026);
  for (int s = 0; s < records; ++s) {
    const StrokePaint paint{std::uint8_t(r.In(1, 40)), std::uint8_t(r.In(0, 200)), std::uint8_t(r.In(0, 200)),
                            std::uint8_t(r.In(0, 200)), std::uint8_t(r.In(60, 140))};
    int x = r.In(0, 1023), y = r.In(0, 507);
    recorder.BeginStroke(picture, paint, true, x, y, true);
    for (int i = 0; i < points; ++i) {
      x = std::clamp(x + r.In(-8, 8), -40, 1060), y = std::clamp(y + r.In(-8, 8), -40, 540);
      recorder.AppendPoint(picture, x, y);
    }
    recorder.CloseStroke(picture);
  }
  recorder.StoreBuffer(picture);
  return picture;
}

}  // namespace pelluma::test
