// Capturing the recorder's buffer and replaying it entry by entry into a fresh recorder.
#include "journal/PendingBuffer.h"

namespace pelluma {
namespace {

enum class Recordable { Start, Point, End, No };

Recordable Classify(PointEntry e) {
  switch (ClassifyEntry(e)) {
    case EntryKind::JoinedStart:
      return e.x <= LargestPointX + JoinedStartOffset ? Recordable::Start : Recordable::No;
    case EntryKind::DabStart:
      return e.x <= LargestPointX + DabStartOffset ? Recordable::Start : Recordable::No;
    case EntryKind::Point:
      return e.x >= SmallestPointX ? Recordable::Point : Recordable::No;
    case EntryKind::Code:
      return e == CodeEntry(EndCode) ? Recordable::End : Recordable::No;
    case EntryKind::Empty:
      break;
  }
  return Recordable::No;
}

}  // namespace

PendingBuffer CapturePending(const PointRecorder& recorder) {
  return {recorder.LoadedPaint(), recorder.BufferFromLeft() != 0, recorder.PointCount(), recorder.PointBuffer()};
}

bool IsRecordable(const PendingBuffer& pending) {
  if (pending.PointCount < 0 || pending.PointCount > LastPointIndex) return false;
  for (int i = 0; i < PointBufferSize; ++i) {
    const PointEntry e = pending.Points[static_cast<std::size_t>(i)];
    if (i < pending.PointCount ? Classify(e) == Recordable::No : e != CodeEntry(EmptyCode)) return false;
  }
  return true;
}

int CountStrokeStarts(const PointBlock& points, int used) {
  int starts = 0;
  for (int i = 0; i < used && i < PointBufferSize; ++i) starts += IsStrokeStart(points[static_cast<std::size_t>(i)]);
  return starts;
}

std::optional<PointRecorder> RebuildRecorder(const PendingBuffer& pending) {
  if (!IsRecordable(pending)) return std::nullopt;
  // A scratch picture takes any store the replay would make; none is expected, and one would
  // show that the buffer was not rebuilt as it was.
  PictureDocument scratch;
  PointRecorder recorder(pending.Paint);
  // Paint, button and the recording flag first, with nothing left in the buffer: so a tail
  // carried over from a full block can take points and end codes like the stroke it ends.
  recorder.BeginStroke(scratch, pending.Paint, pending.FromLeft, 0, 0, true);
  recorder.RemoveLastStroke();
  for (int i = 0; i < pending.PointCount; ++i) {
    const PointEntry e = pending.Points[static_cast<std::size_t>(i)];
    switch (Classify(e)) {
      case Recordable::Start: {
        const bool joined = ClassifyEntry(e) == EntryKind::JoinedStart;
        const int offset = joined ? JoinedStartOffset : DabStartOffset;
        recorder.BeginStroke(scratch, pending.Paint, pending.FromLeft, e.x - offset, e.y - offset, joined);
        break;
      }
      case Recordable::Point:
        recorder.AppendPoint(scratch, e.x, e.y);
        break;
      case Recordable::End:
        recorder.CloseStroke(scratch);
        break;
      case Recordable::No:
        return std::nullopt;
    }
  }
  recorder.StopRecording();
  if (scratch.Count() != 0 || CapturePending(recorder) != pending) return std::nullopt;
  return recorder;
}

}  // namespace pelluma
