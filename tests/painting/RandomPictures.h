// Seeded random pictures for the replay's golden check: every step kind (zero, unit, short,
// long, y-major beyond 4000 rows), brush sizes 0 to 255, opaque and watery paint, points off
// the client area and on the rows around StripTop, strokes with and without start codes and
// records carried over to the next by the continue code.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

#include "document/PictureDocument.h"
#include "palette/StripLayout.h"

namespace pelluma::test {

class PictureRandom {
 public:
  explicit PictureRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return std::uint32_t(state_ >> 33);
  }
  int In(int lo, int hi) { return lo + int(Next() % std::uint32_t(hi - lo + 1)); }
  bool Chance(int percent) { return In(0, 99) < percent; }

 private:
  std::uint64_t state_;
};

struct RandomPicture {
  PictureDocument picture;
  bool strokeJoined = false;  // the window's state a record without a start code paints with
  std::int16_t segmentDx = 0, segmentDy = 0;
};

namespace detail {

inline int RandomY(PictureRandom& r) {
  switch (r.In(0, 9)) {
    case 0:
      return r.In(WindowStripTop - 3, WindowStripTop + 3);  // around StripTop
    case 1:
      return r.In(-300, 0);
    case 2:
      return r.In(700, 1100);
    default:
      return r.In(0, 507);
  }
}

inline int RandomX(PictureRandom& r) {
  switch (r.In(0, 9)) {
    case 0:
      return r.In(-256, 0);
    case 1:
      return r.In(1000, 1400);
    default:
      return r.In(0, 1023);
  }
}

// The next point of a stroke from (x, y): zero, unit, short, long, off-window and far steps.
inline void Step(PictureRandom& r, int size, int& x, int& y) {
  switch (r.In(0, 19)) {
    case 0:
      return;  // zero step
    case 1:
    case 2:
    case 3:
      x += r.In(-1, 1), y += r.In(-1, 1);
      return;
    case 4:
      x = RandomX(r), y = RandomY(r);
      return;  // anywhere, mostly long
    case 5:
      x = r.In(-3000, 4094), y = r.In(-20000, 20000);
      return;  // far off, y-major beyond 4000
    case 6:
      y = WindowStripTop + r.In(-2, 1), x += r.In(-40, 40);
      return;  // along StripTop
    default: {
      const int reach = std::max(2, size + r.In(-3, 3));
      x += r.In(-reach, reach), y += r.In(-reach, reach);
      return;
    }
  }
}

}  // namespace detail

inline StrokePaint RandomPaint(PictureRandom& r) {
  StrokePaint p;
  p.Dilution = r.Chance(50) ? 0 : std::uint8_t(r.Chance(70) ? r.In(1, 40) : r.In(1, 255));
  p.Red = std::uint8_t(r.In(0, 255)), p.Green = std::uint8_t(r.In(0, 255)), p.Blue = std::uint8_t(r.In(0, 255));
  // Every size 0 to 255 occurs; small ones more often, as in real pictures.
  p.BrushSize = std::uint8_t(r.Chance(50) ? r.In(0, 255) : r.In(0, 20));
  return p;
}

// Picture number `seed` of the set; the same seed gives the same picture on every machine.
inline RandomPicture MakeRandomPicture(std::uint64_t seed) {
  PictureRandom r(seed);
  RandomPicture out;
  out.strokeJoined = r.In(0, 1) != 0;
  out.segmentDx = std::int16_t(r.In(-50, 50)), out.segmentDy = std::int16_t(r.In(-50, 50));
  const int records = r.In(1, 4);
  int x = detail::RandomX(r), y = detail::RandomY(r);
  for (int k = 0; k < records; ++k) {
    const StrokePaint paint = RandomPaint(r);
    const int size = std::min<int>(paint.BrushSize, 253);
    PointBlock points;
    points.fill(CodeEntry(EmptyCode));
    const int count = r.In(1, size > 60 ? 25 : 70);
    int i = 0;
    // Most records open with a start; the others carry on from the record before.
    bool needStart = r.Chance(80);
    while (i < count) {
      if (needStart) {
        x = std::clamp(detail::RandomX(r), -1, 4094), y = detail::RandomY(r);
        const std::int16_t offset = r.Chance(70) ? JoinedStartOffset : DabStartOffset;
        points[std::size_t(i++)] = {std::int16_t(x + offset), std::int16_t(y + offset)};
        needStart = false;
        continue;
      }
      if (r.Chance(4)) {  // a stroke ends; another begins
        points[std::size_t(i++)] = CodeEntry(EndCode);
        needStart = true;
        continue;
      }
      detail::Step(r, size, x, y);
      x = std::clamp(x, -3000, 4094), y = std::clamp(y, -20000, 20000);
      points[std::size_t(i++)] = {std::int16_t(x), std::int16_t(y)};
    }
    if (r.Chance(35)) points[LastPointIndex] = CodeEntry(ContinueCode);
    out.picture.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, points));
  }
  return out;
}

}  // namespace pelluma::test
