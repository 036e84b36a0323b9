/*
 * Counts the painted points among the entries a replay goes through and spreads the frames evenly
 * over that count.
 */
#include "timelapse/FramePlan.h"

#include <algorithm>

#include "timelapse/StrokeCursor.h"

namespace pelluma {

StrokeTally TallyRecord(const StrokeRecord& record) {
  StrokeTally tally;
  const int end = ReplayedEntries(record);
  for (int i = 0; i < end; ++i) {
    const PointEntry e = record.Points[std::size_t(i)];
    tally.strokes += IsStrokeStart(e);
    tally.paintedPoints += IsPaintedEntry(e);
  }
  return tally;
}

StrokeTally TallyStrokes(const PictureDocument& picture) {
  StrokeTally tally;
  picture.ForEach([&](const StrokeRecord& record) {
    const StrokeTally one = TallyRecord(record);
    tally.strokes += one.strokes;
    tally.paintedPoints += one.paintedPoints;
  });
  return tally;
}

std::vector<std::int64_t> PlanFrames(const StrokeTally& tally, std::int64_t frames) {
  const std::int64_t points = tally.paintedPoints;
  if (points == 0) return {0};  // nothing painted: the picture as it is
  const std::int64_t n = std::min(frames, points);
  std::vector<std::int64_t> plan(static_cast<std::size_t>(n));
  // Integer division rounded up: 10 points in 4 frames give 3, 5, 8 and 10. As n is at most
  // `points`, each frame shows at least one point more than the one before, and the final one
  // shows them all.
  for (std::int64_t i = 1; i <= n; ++i) plan[std::size_t(i - 1)] = (i * points + n - 1) / n;
  return plan;
}

std::vector<std::int64_t> PlanFrames(const PictureDocument& picture, std::int64_t frames) {
  return PlanFrames(TallyStrokes(picture), frames);
}

}  // namespace pelluma
