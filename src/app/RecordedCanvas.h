// The canvas as the picture is recorded: the stored records' replay, kept up to date record by
// record, with the point buffer's strokes replayed on top for showing. So a take-back shows at
// once what a save and an open would show, without replaying the whole picture each time.
#pragma once
#include <cstdint>
#include <optional>

#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "surface/DrawingSurface.h"
#include "surface/PixelArray.h"

namespace pelluma {

class RecordedCanvas {
 public:
  // The arrays have the client's size: a replay on them is a replay on an erased client.
  RecordedCanvas(const DiscTable& discs, std::int16_t stripTop, int width, int height);
  RecordedCanvas(const RecordedCanvas&) = delete;
  RecordedCanvas& operator=(const RecordedCanvas&) = delete;

  // Another picture: nothing of the old one's replay is kept.
  void Forget();
  // The picture's records from `keep` on were replaced (undo and redo): their replay is dropped.
  void Rewind(int keep);

  // Takes over `replayed`, a whole replay of `picture` on a white client that began as Forget's
  // does and left an empty history, with the strokeJoined and delta it ended with.
  void Prime(const PictureDocument& picture, const PixelArray& replayed, std::int16_t strokeJoined, SegmentDelta delta);

  // Rows 0 .. stripTop-1 of `client` become the picture's stored records and the recorder's
  // buffer replayed as the record a save would store; the rows below are left alone.
  void Show(const PictureDocument& picture, const PointRecorder& recorder, PixelArray& client);

 private:
  // Replays the records stored since the last call onto both arrays.
  void CatchUp(const PictureDocument& picture);
  // Copies rectangle r (clipped to the arrays, of one size) of `from` into `to`.
  static void CopyRect(const PixelArray& from, PixelArray& to, const PixelArray::Rect& r);

  const DiscTable& discs_;
  std::int16_t stripTop_;
  PixelArray canvas_;  // the replay's target: the stored records, and the buffer while showing
  PixelArray stored_;  // the stored records alone, to take the buffer's paint back off canvas_
  DrawingSurface surface_;
  std::optional<PictureReplay> replay_;  // bound to canvas_, in the state after the stored records
  int replayed_ = 0;
};

}  // namespace pelluma
