#include "timelapse/Film.h"

#include <algorithm>
#include <optional>

#include "timelapse/StrokeCursor.h"

namespace pelluma {

void EnlargeNearest(const PixelArray& from, int rows, int scale, PixelArray& to) {
  const int width = from.Width();
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* in = from.Row(y);
    PixelArray::Word* out = to.Row(y * scale);
    for (int x = 0; x < width; ++x) std::fill_n(out + std::ptrdiff_t(x) * scale, scale, in[x]);
    for (int k = 1; k < scale; ++k) std::copy_n(out, std::size_t(width) * scale, to.Row(y * scale + k));
  }
}

bool PaintFilm(const PictureDocument& picture, const std::vector<std::int64_t>& plan, ReplayCanvas& canvas,
               int scale, FrameSink& sink, const FilmProgress& progress, std::string& error) {
  const int rows = canvas.StripTop();
  std::optional<PixelArray> enlarged;
  if (scale > 1) enlarged.emplace(canvas.Pixels().Width() * scale, rows * scale);
  StrokeCursor cursor(picture, canvas.Replay());
  const std::int64_t frames = std::int64_t(plan.size());
  for (std::int64_t i = 0; i < frames; ++i) {
    cursor.AdvanceTo(plan[std::size_t(i)]);
    bool added;
    if (enlarged) {
      EnlargeNearest(canvas.Pixels(), rows, scale, *enlarged);
      added = sink.AddFrame(*enlarged, enlarged->Height(), error);
    } else {
      added = sink.AddFrame(canvas.Pixels(), rows, error);
    }
    if (!added) return false;
    if (progress && !progress(i + 1, frames)) {
      error = "stopped";
      return false;
    }
  }
  return true;
}

}  // namespace pelluma
