// Helpers of the document tests: picture bytes put together by hand, and pictures filled
// without going through the recorder (the scratch folder and file bytes: support/TestFiles.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/PictureDocument.h"
#include "support/TestFiles.h"

namespace pelluma::testing {

// Little-endian 16-bit words and single bytes, written out one by one.
class HandBytes {
 public:
  HandBytes& Word(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  HandBytes& Byte(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  // An item: its type, six paint bytes, then the given entries followed by EmptyCode.
  HandBytes& Item(int type, std::vector<int> six, std::vector<std::pair<int, int>> entries) {
    Word(type);
    for (int b : six) Byte(b);
    for (int i = 0; i < 2046; ++i) {
      const auto [x, y] = i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)]
                                                                : std::pair<int, int>{0xFEFF, 0xFEFF};
      Word(x).Word(y);
    }
    return *this;
  }
  Bytes Take() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
};

// Appends n records, each one marked by its index in entry 0.
inline void AppendNumberedRecords(PictureDocument& picture, int n) {
  PointBlock points;
  points.fill({static_cast<std::int16_t>(0xFEFF), static_cast<std::int16_t>(0xFEFF)});
  for (int i = 0; i < n; ++i) {
    const int index = picture.Count();
    points[0] = {static_cast<std::int16_t>(index % 4000), static_cast<std::int16_t>(index / 4000)};
    picture.Append(std::make_unique<StrokeRecord>(StrokePaint{0, 1, 2, 3, 4}, 4, points));
  }
}

}  // namespace pelluma::testing
