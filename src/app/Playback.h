// The painting played again on the window's canvas: the canvas rows cleared to white, then the
// picture (its records and the point buffer as a save would store it) painted point by point,
// an equal share of the painted points a tick, as the window painted them live; the canvas as
// it was before can be put back at any moment.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "document/PictureDocument.h"
#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "surface/DrawingSurface.h"
#include "timelapse/StrokeCursor.h"

namespace pelluma {

class Playback {
 public:
  // The picture and `pending` must stay as they are while the play lasts; `ticks` frames.
  Playback(PixelArray& client, const DiscTable& discs, std::int16_t stripTop, const PictureDocument& picture,
           std::optional<StrokeRecord> pending, std::int64_t ticks);
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // The next frame painted; false on the tick after the last frame, when the play is over.
  bool Tick();
  // The canvas rows as they were before the play.
  void Restore();

  static bool HasPaintedPoints(const PictureDocument& picture, const std::optional<StrokeRecord>& pending);

 private:
  PixelArray& client_;
  std::int16_t stripTop_;
  std::vector<PixelArray::Word> kept_;
  std::optional<StrokeRecord> pending_;
  DrawingSurface surface_;
  PictureReplay replay_;
  StrokeCursor cursor_;
  std::int64_t points_;
  std::int64_t ticks_;
  std::int64_t done_ = 0;
};

}  // namespace pelluma
