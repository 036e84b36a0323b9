// The stroke in progress: which button is down and whether it paints, what a right press in the
// strip did with its tube, whether the stroke is joined, and its history (Prev1 to Prev3 and the
// last stretch's delta), which live painting reads and moves on.
#pragma once
#include "painting/StrokeHistory.h"

namespace pelluma {

struct StrokeInProgress {
  bool LeftDown = false;
  bool RightDown = false;
  bool LeftPainting = false;
  bool TubePlaced = false;
  bool TubeRefused = false;
  bool StrokeJoined = false;
  StrokeHistory History;  // Prev1 to Prev3
  SegmentDelta Segment;   // SegmentDx and SegmentDy

  bool ButtonHeld() const { return LeftDown || RightDown; }
  // A strip redraw: a drag in progress paints no more until the next press.
  void StopPainting() {
    LeftPainting = false;
    ClearTubeStep();
  }
  void ClearTubeStep() { TubePlaced = TubeRefused = false; }
  // Every stroke on the canvas begins joined or not as the strip's mode is, at its start point.
  void Start(HistoryPoint start, bool joinMode) {
    StrokeJoined = joinMode;
    History.Restart(start);
  }
  // Every release clears the history and a press on the canvas sets Prev1 to a point on it: a
  // Prev1 without a point is a drag that began in the strip.
  bool BeganInStrip() const { return History.Prev1.y == NoPoint; }
  void Release() { History = {}; }
};

}  // namespace pelluma
