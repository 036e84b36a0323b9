#include "timelapse/FramePlan.h"

#include "timelapse/StrokeCursor.h"

namespace pelluma {
namespace {

// Calls f(start, painted) for every entry a replay reads, in replay order: start for an entry
// that begins a stroke, painted for one that paints (a start or an ordinary point).
template <class F>
void ForEachReplayedEntry(const PictureDocument& picture, F&& f) {
  picture.ForEach([&](const StrokeRecord& record) {
    const int end = ReplayedEntries(record);
    for (int i = 0; i < end; ++i) {
      const EntryKind kind = ClassifyEntry(record.Points[std::size_t(i)]);
      const bool start = kind == EntryKind::DabStart || kind == EntryKind::JoinedStart;
      f(start, start || kind == EntryKind::Point);
    }
  });
}

}  // namespace

StrokeTally TallyStrokes(const PictureDocument& picture) {
  StrokeTally tally;
  ForEachReplayedEntry(picture, [&](bool start, bool painted) {
    tally.strokes += start;
    tally.paintedPoints += painted;
  });
  return tally;
}

std::vector<std::int64_t> PlanFrames(const PictureDocument& picture, std::int64_t frames) {
  const StrokeTally tally = TallyStrokes(picture);
  std::vector<std::int64_t> plan;
  if (tally.strokes <= frames) {
    for (std::int64_t s = 1; s <= tally.strokes; ++s) plan.push_back(s);
    if (plan.empty()) plan.push_back(0);  // no stroke at all: the picture as it is
    return plan;
  }
  plan.reserve(std::size_t(frames));
  // Frame i (1-based) wants ceil(i * P / frames) painted points.
  const auto share = [&](std::int64_t i) { return (i * tally.paintedPoints + frames - 1) / frames; };
  std::int64_t strokes = 0, painted = 0;
  ForEachReplayedEntry(picture, [&](bool start, bool isPainted) {
    if (start) {  // stroke `strokes` ends just before this entry
      while (strokes > 0 && std::int64_t(plan.size()) < frames && painted >= share(std::int64_t(plan.size()) + 1))
        plan.push_back(strokes);
      ++strokes;
    }
    painted += isPainted;
  });
  while (std::int64_t(plan.size()) < frames) plan.push_back(tally.strokes);
  return plan;
}

}  // namespace pelluma
