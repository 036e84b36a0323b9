// The window's recording state: the point buffer being filled, the paint and button it was
// filled with, and the operations that turn it into records of the picture.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "document/PictureDocument.h"
#include "document/PointCodes.h"

namespace pelluma {

enum class RecordOutcome {
  Ok,
  // The picture holds all the records it can take: the point of this call was not recorded,
  // recording has stopped, and every point recorded before is in the picture.
  PictureFull,
};

class PointRecorder {
 public:
  explicit PointRecorder(const StrokePaint& initialPaint = {});

  const PointBlock& PointBuffer() const { return buffer_; }
  std::int16_t PointCount() const { return count_; }
  const StrokePaint& LoadedPaint() const { return paint_; }
  bool BufferFromLeft() const { return fromLeft_; }
  bool Recording() const { return recording_; }
  // Every button press clears it before deciding whether it starts a stroke.
  void StopRecording() { recording_ = false; }

  // The point buffer as the record a save stores (a save during a stroke then marks its last
  // entry as continued); empty while the buffer holds no point.
  std::optional<StrokeRecord> PendingRecord() const;

  void ClearBuffer();
  // The picture is the window's current one; it is passed in so that New and Open can
  // replace it without leaving the recorder pointing at a freed picture. Without a code, a
  // buffer whose stroke is still going on (a save during a drag) ends with the continue code,
  // so that the replay carries the stroke into the next record as the drag does.
  RecordOutcome StoreBuffer(PictureDocument& picture, std::optional<std::int16_t> code = std::nullopt);
  // A stroke has begun and not yet been closed.
  bool StrokeInProgress() const;
  // x is kept inside the ranges of PointCodes.h so that no point reads back as a code.
  RecordOutcome AppendPoint(PictureDocument& picture, int x, int y);
  RecordOutcome BeginStroke(PictureDocument& picture, const StrokePaint& paint, bool fromLeft, int x, int y,
                            bool joined);
  RecordOutcome CloseStroke(PictureDocument& picture);
  void RemoveLastStroke();
  // Undo and redo: the buffer holds `entries` (at most LastPointIndex) and nothing after them,
  // filled with `paint` from the left button or not, recording or not.
  void Restore(std::span<const PointEntry> entries, const StrokePaint& paint, bool fromLeft, bool recording);

 private:
  void Put(int x, int y);
  StrokeRecord BufferRecord() const;

  PointBlock buffer_;
  std::int16_t count_ = 0;
  StrokePaint paint_;
  bool fromLeft_ = false;
  bool recording_ = false;
};

// The picture as a save would store it: its records (shared, as a record never changes once
// made) and the point buffer's pending record after them; the original may change meanwhile.
std::unique_ptr<PictureDocument> PictureAsSaved(const PictureDocument& picture, const PointRecorder& recorder);

}  // namespace pelluma
