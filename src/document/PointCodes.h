// The entries of a point block and the codes that share the block with the mouse positions,
// plus the five paint bytes every block is painted with.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

namespace pelluma {

struct PointEntry {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const PointEntry&, const PointEntry&) = default;
};

inline constexpr int PointBufferSize = 2046;
// Entry 2045 is only ever written with a code, just before the block is stored.
inline constexpr int LastPointIndex = PointBufferSize - 1;
using PointBlock = std::array<PointEntry, PointBufferSize>;

inline constexpr std::int16_t JoinedStartOffset = 0x1000;
inline constexpr std::int16_t DabStartOffset = 0x2000;
inline constexpr std::int16_t ContinueCode = 0x4000;
inline constexpr std::int16_t EndCode = 0x4100;
inline constexpr std::int16_t EmptyCode = static_cast<std::int16_t>(0xFEFF);  // -257

inline constexpr PointEntry CodeEntry(std::int16_t code) { return {code, code}; }

// Readers tell points from codes by x alone, so a recorded x must stay inside these ranges:
// an ordinary point below -256 would read as EmptyCode and one above 4094 as a stroke start;
// a start below -1 or above 4094 would decode as an ordinary point or the other kind of start.
inline constexpr int SmallestPointX = -256;
inline constexpr int LargestPointX = 0x0FFF - 1;  // 4094
inline constexpr int SmallestStartX = -1;

inline constexpr std::int16_t LimitPointX(int x) {
  return static_cast<std::int16_t>(std::clamp(x, SmallestPointX, LargestPointX));
}
inline constexpr std::int16_t LimitStartX(int x) {
  return static_cast<std::int16_t>(std::clamp(x, SmallestStartX, LargestPointX));
}

// What an entry of a stored record means, decided by x alone, in the order replay tests it.
enum class EntryKind { Empty, Code, DabStart, JoinedStart, Point };

inline constexpr EntryKind ClassifyEntry(PointEntry e) {
  if (e.x == EmptyCode) return EntryKind::Empty;
  if (e.x >= ContinueCode) return EntryKind::Code;
  if (e.x >= DabStartOffset - 1) return EntryKind::DabStart;
  if (e.x >= JoinedStartOffset - 1) return EntryKind::JoinedStart;
  return EntryKind::Point;
}

inline constexpr bool IsStrokeStart(PointEntry e) {
  const EntryKind kind = ClassifyEntry(e);
  return kind == EntryKind::JoinedStart || kind == EntryKind::DabStart;
}

// The paint a block of points was laid down with: the first five bytes of a palette slot.
struct StrokePaint {
  std::uint8_t Dilution = 0;  // 0 = opaque
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t BrushSize = 0;
  friend bool operator==(const StrokePaint&, const StrokePaint&) = default;
};

}  // namespace pelluma
