// Pictures filled without the recorder, each record told apart by its index: for tests of the
// picture's store and files, where what is painted does not matter but every byte is compared.
#pragma once
#include <cstdint>
#include <memory>

#include "document/PictureDocument.h"

namespace pelluma::test {

// Appends n records, each one marked by its index in entry 0; `mark` (0 to 250) goes into the
// paint, so that two pictures of the same size differ in every record.
inline void AppendNumberedRecords(PictureDocument& picture, int n, int mark = 0) {
  PointBlock points;
  points.fill({static_cast<std::int16_t>(0xFEFF), static_cast<std::int16_t>(0xFEFF)});
  for (int i = 0; i < n; ++i) {
    const int index = picture.Count();
    points[0] = {static_cast<std::int16_t>(index % 4000), static_cast<std::int16_t>(index / 4000)};
    const StrokePaint paint{0, 1, 2, static_cast<std::uint8_t>(3 + mark), 4};
    picture.Append(std::make_unique<StrokeRecord>(paint, 4, points));
  }
}

inline PictureDocument NumberedPicture(int n, int mark = 0) {
  PictureDocument picture;
  AppendNumberedRecords(picture, n, mark);
  return picture;
}

}  // namespace pelluma::test
