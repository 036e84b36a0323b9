// Helpers of the document tests: picture bytes put together by hand (pictures filled without
// the recorder: support/NumberedPictures.h; the scratch folder and file bytes: support/TestFiles.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "support/NumberedPictures.h"
#include "support/TestFiles.h"

namespace pelluma::test {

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

}  // namespace pelluma::test
