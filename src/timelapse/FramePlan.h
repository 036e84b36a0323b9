// Where the frames of a film fall: at equal shares of the painted points, wherever the share
// ends, inside a stroke too, so that the film shows the work at the pace it was painted; one
// frame per painted point when the points are fewer than the frames.
#pragma once
#include <cstdint>
#include <vector>

#include "document/PictureDocument.h"

namespace pelluma {

struct StrokeTally {
  std::int64_t strokes = 0;        // stroke starts
  std::int64_t paintedPoints = 0;  // entries that paint: stroke starts and ordinary points
};

StrokeTally TallyStrokes(const PictureDocument& picture);
StrokeTally TallyRecord(const StrokeRecord& record);

// For each frame, in order, the number of painted points it shows (as
// StrokeCursor::AdvanceToPainted takes it): frame i of n shows ceil(i * P / n) of the P points.
// There are min(frames, P) of them, at least one; the last shows the whole picture.
std::vector<std::int64_t> PlanFrames(const StrokeTally& tally, std::int64_t frames);
std::vector<std::int64_t> PlanFrames(const PictureDocument& picture, std::int64_t frames);

}  // namespace pelluma
