// What the replay fuzzers paint: the picture the reader makes of the input's bytes, cut down so
// that one run stays short, on a pixel array far smaller than the client area.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "document/PictureFile.h"
#include "painting/DiscTable.h"

namespace pelluma::fuzz {

// No painter knows the canvas size: each clips to the array it is given and to the strip top.
// A 256 x 192 array with the strip from row 128 has every edge the client area has (left,
// right, top, the strip top with rows below it, the band edges between) at a fifteenth of the
// pixels, so that even the widest brush's dabs cost little.
inline constexpr int SmallWidth = 256;
inline constexpr int SmallHeight = 192;
inline constexpr std::int16_t SmallStripTop = 128;

// The entries of each record that the serial replay paints. A step costs the same whatever its
// index, so a record's first entries reach every kind of step, and a few dozen of them are
// enough for strokes that start, end and start again; all 2046 made a run cost ten to twenty
// times as much.
inline constexpr int SerialEntries = 48;

inline const DiscTable& SmallDiscs() {
  static const DiscTable discs;
  return discs;
}

// The picture the reader makes of `bytes` (nullptr when it refuses them), with the entries of
// every record from `entries` on emptied, but for the last one: whether a stroke goes on in the
// next record is the record's to say still.
inline std::unique_ptr<PictureDocument> CappedPicture(std::span<const std::uint8_t> bytes, int entries) {
  PictureReadResult read = ParsePicture(bytes);
  if (!read.Ok()) return nullptr;
  std::unique_ptr<PictureDocument> picture = std::move(*read);
  const int capacity = picture->Capacity();
  auto records = picture->TakeFrom(0);
  // A record never changes once made: each is replaced by a capped copy.
  for (auto& record : records) {
    auto capped = std::make_shared<StrokeRecord>(*record);
    std::fill(capped->Points.begin() + entries, capped->Points.end() - 1, CodeEntry(EmptyCode));
    record = std::move(capped);
  }
  picture->PutBack(std::move(records), capacity);
  return picture;
}

}  // namespace pelluma::fuzz
