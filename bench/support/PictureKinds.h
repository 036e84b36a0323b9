// Picture kinds the benchmarks replay, as strokes: straight strokes of one brush, a mixed
// picture with most points off the window and strokes like a person's drags (painting_bench replays them against
// QPainter, web_replay_bench in the web page; the record-limit walks are in BenchStrokes.h).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "support/BenchRandom.h"
#include "support/BenchStrokes.h"

namespace pelluma {

// Eight straight strokes across the canvas at different slopes, points `step` pixels apart.
inline std::vector<BenchStroke> StraightStrokes(bool watery, int size, int step) {
  BenchRandom r(std::uint64_t(size * 131 + step * 7 + watery));
  std::vector<BenchStroke> strokes;
  for (int s = 0; s < 8; ++s) {
    BenchStroke k;
    k.paint = BenchPaint(r, watery, size);
    const double angle = -0.6 + 0.17 * s;
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double x0 = 60 + 20 * s, y0 = 250 - 200 * dy;
    for (int i = 0; i * step <= 800; ++i)
      k.points.push_back(
          {std::int16_t(std::lround(x0 + dx * i * step)), std::int16_t(std::lround(y0 + dy * i * step))});
    strokes.push_back(std::move(k));
  }
  return strokes;
}

// Strokes of every kind: zero, unit, short and long steps, sizes 0 to 255, 28 % watery, and
// about three points in four off the window.
inline std::vector<BenchStroke> MixedStrokes(int count = 200, std::uint64_t seed = 2024) {
  BenchRandom r(seed);
  std::vector<BenchStroke> strokes;
  for (int s = 0; s < count; ++s) {
    BenchStroke k;
    const int size = r.In(0, 99) < 60 ? r.In(0, 20) : r.In(0, 255);
    k.paint = BenchPaint(r, r.In(0, 99) < 28, size);
    k.joined = r.In(0, 9) != 0;
    int x = r.In(-1500, 2500), y = r.In(-1200, 1800);
    const int count = size > 60 ? r.In(5, 40) : r.In(20, 200);
    for (int i = 0; i < count; ++i) {
      k.points.push_back({std::int16_t(x), std::int16_t(y)});
      switch (r.In(0, 9)) {
        case 0:
          break;
        case 1:
        case 2:
          x += r.In(-1, 1), y += r.In(-1, 1);
          break;
        case 3:
          x = r.In(-1500, 2500), y = r.In(-1200, 1800);
          break;
        default:
          x += r.In(-size - 2, size + 2), y += r.In(-size - 2, size + 2);
      }
      x = std::clamp(x, -256, 4094), y = std::clamp(y, -4000, 4000);
    }
    strokes.push_back(std::move(k));
  }
  return strokes;
}

// Drags as a person makes them: smooth curves in steps of 1 to 20 pixels, the palette's brush
// sizes, opaque tubes and mixtures of dilution 3 to 98.
inline std::vector<BenchStroke> DragStrokes(int count = 120, std::uint64_t seed = 77) {
  static constexpr int sizes[] = {3, 5, 7, 10, 11, 13, 17, 25, 41, 73, 98, 253};
  BenchRandom r(seed);
  std::vector<BenchStroke> strokes;
  for (int s = 0; s < count; ++s) {
    BenchStroke k;
    const int size = sizes[r.In(0, int(std::size(sizes)) - 1)];
    k.paint = BenchPaint(r, r.In(0, 1) == 1, size, 3, 98);
    double x = r.In(50, 970), y = r.In(30, 480), heading = r.In(0, 628) / 100.0;
    const double turn = (r.In(0, 200) - 100) / 2000.0, speed = r.In(1, 20);
    const int count = r.In(20, 120);
    for (int i = 0; i < count; ++i) {
      k.points.push_back({std::int16_t(std::lround(x)), std::int16_t(std::lround(y))});
      heading += turn + 0.15 * std::sin(i / 9.0);
      const double v = std::clamp(speed + 6 * std::sin(i / 13.0 + s), 1.0, 20.0);
      x += v * std::cos(heading), y += v * std::sin(heading);
    }
    strokes.push_back(std::move(k));
  }
  return strokes;
}

}  // namespace pelluma
