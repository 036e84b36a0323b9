// Where the frames of a film fall: at stroke ends, at equal shares of the painted points, so
// that the film shows the work at an even pace; one frame per stroke when strokes are few.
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

// For each frame, in order, the number of strokes it shows (as StrokeCursor::AdvanceTo takes
// it). There are min(frames, strokes) of them, at least one; the last shows the whole picture.
// A frame falls at the first stroke end that reaches its share of the painted points.
std::vector<std::int64_t> PlanFrames(const PictureDocument& picture, std::int64_t frames);

}  // namespace pelluma
