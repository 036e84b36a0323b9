/*
 * Drives a film from one forward replay: a single cursor paints the canvas up to each planned
 * count, and the sink gets the canvas before the next strokes change it.
 */
#include "timelapse/Film.h"

#include <algorithm>

#include "timelapse/StrokeCursor.h"

namespace pelluma {

void EnlargeNearest(const PixelArray& from, int rows, int scale, PixelArray& to) {
  const int width = from.Width();
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* in = from.Row(y);
    PixelArray::Word* out = to.Row(y * scale);
    for (int x = 0; x < width; ++x) std::fill_n(out + std::ptrdiff_t(x) * scale, scale, in[x]);
    // The row just widened is copied below itself: at scale 3, row 2 fills row 6, then rows 7 and
    // 8.
    for (int k = 1; k < scale; ++k) std::copy_n(out, std::size_t(width) * scale, to.Row(y * scale + k));
  }
}

Status PaintFilm(const PictureDocument& picture, const std::vector<std::int64_t>& plan, ReplayCanvas& canvas,
                 FrameSink& sink, const FilmProgress& progress) {
  StrokeCursor cursor(picture, canvas.Replay());
  const std::int64_t frames = std::int64_t(plan.size());
  for (std::int64_t i = 0; i < frames; ++i) {
    cursor.AdvanceToPainted(plan[std::size_t(i)]);
    if (Status added = sink.AddFrame(canvas.Pixels(), canvas.StripTop()); !added.Ok()) return added;
    if (progress && !progress(i + 1, frames)) return Status::Failure("The film was stopped.");
  }
  return Status::Success();
}

}  // namespace pelluma
