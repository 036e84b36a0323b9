// The time-lapse film of a picture: replayed stroke by stroke, each planned frame handed to a
// sink as soon as it is painted.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "document/PictureDocument.h"
#include "timelapse/FrameSink.h"
#include "timelapse/ReplayCanvas.h"

namespace pelluma {

// Rows 0 .. rows - 1 of `from`, each pixel as a scale x scale block; `to` is rows * scale high.
void EnlargeNearest(const PixelArray& from, int rows, int scale, PixelArray& to);

// Told after each frame; false stops the film.
using FilmProgress = std::function<bool(std::int64_t framesDone, std::int64_t frames)>;

// Paints the frames of `plan` (from PlanFrames) on a fresh canvas and gives each to the sink;
// fails with the sink's reason, or as stopped when the progress said so. The sink is not
// finished.
Status PaintFilm(const PictureDocument& picture, const std::vector<std::int64_t>& plan, ReplayCanvas& canvas,
                 FrameSink& sink, const FilmProgress& progress);

}  // namespace pelluma
