// The three points of a stroke painted before the current one, newest first, and the step
// the 1-pixel brush last filled; shared by live painting and replay.
#pragma once
#include <cstdint>

#include "engines/DiscRow.h"

namespace pelluma {

struct HistoryPoint {
  std::int16_t x = NoPoint;  // 9999 in a coordinate: there is no such point
  std::int16_t y = NoPoint;
  friend bool operator==(const HistoryPoint&, const HistoryPoint&) = default;
};

struct StrokeHistory {
  HistoryPoint Prev1, Prev2, Prev3;

  // After a step: the current point becomes the newest.
  void MoveOn(HistoryPoint current) {
    Prev3 = Prev2;
    Prev2 = Prev1;
    Prev1 = current;
  }
  // At a stroke start only the start point is known.
  void Restart(HistoryPoint start) {
    Prev1 = start;
    Prev2 = Prev3 = {};
  }
  friend bool operator==(const StrokeHistory&, const StrokeHistory&) = default;
};

// The current point minus Prev1, written by every 1-pixel stretch; the window keeps it as
// Segment, which a repaint leaves as the replay's last 1-pixel step set it.
struct SegmentDelta {
  std::int16_t Dx = 0;
  std::int16_t Dy = 0;
  friend bool operator==(const SegmentDelta&, const SegmentDelta&) = default;
};

}  // namespace pelluma
