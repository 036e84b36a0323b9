// The repaint's replay of the picture: every stored record, in order, through the same dab and
// engine code as live painting, with the records' own paint and a history of its own.
#pragma once
#include <cstdint>

#include "document/PictureDocument.h"
#include "painting/MixMemo.h"
#include "painting/SegmentPainter.h"
#include "painting/StrokeHistory.h"

namespace pelluma {

class PictureReplay {
 public:
  // strokeJoined and delta start as the window's StrokeJoined, SegmentDx and SegmentDy, which
  // a repaint overwrites: a record that opens without a start code paints with what is left.
  PictureReplay(const PaintTarget& target, PaintMixMemo& memo, std::int16_t strokeJoined = 0, SegmentDelta delta = {});

  // The whole picture, first record to last, from an empty history.
  void ReplayPicture(const PictureDocument& picture);
  // The start of a picture replayed record by record: the history is emptied.
  void StartPicture() { history_ = {}; }
  // One record. A record whose last entry is the continue code leaves the history for the next.
  void ReplayRecord(const StrokeRecord& record);
  void ReplayMixPixel(std::int16_t X, std::int16_t Y, std::uint8_t W, std::uint8_t r, std::uint8_t g, std::uint8_t b);

  const StrokeHistory& History() const { return history_; }  // ReplayPrev1 to ReplayPrev3
  std::int16_t StrokeJoined() const { return strokeJoined_; }
  SegmentDelta Delta() const { return delta_; }

 private:
  void StartStroke(const StrokeRecord& record, PointEntry entry, std::int16_t offset, std::int16_t joined);

  PaintTarget target_;
  PaintMixMemo& memo_;
  std::int16_t strokeJoined_;
  SegmentDelta delta_;
  StrokeHistory history_;
};

}  // namespace pelluma
