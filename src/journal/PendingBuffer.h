// The point buffer's finished strokes as plain data, and the recorder rebuilt from them.
#pragma once
#include <cstdint>
#include <optional>

#include "document/PointRecorder.h"

namespace pelluma {

struct PendingBuffer {
  StrokePaint Paint;
  bool FromLeft = false;
  std::int16_t PointCount = 0;
  PointBlock Points;  // entries from PointCount on hold EmptyCode
  friend bool operator==(const PendingBuffer&, const PendingBuffer&) = default;
};

PendingBuffer CapturePending(const PointRecorder& recorder);

// True when every used entry is one the recorder can write (a start, an ordinary point or the
// end code) and every unused entry is EmptyCode.
bool IsRecordable(const PendingBuffer& pending);

// A recorder whose buffer, paint and button are those of `pending`, not recording (as after a
// release). Built through the recorder's own operations, so it holds nothing the recorder could
// not have written; nullopt for a buffer that is not recordable.
std::optional<PointRecorder> RebuildRecorder(const PendingBuffer& pending);

// Stroke starts among the used entries.
int CountStrokeStarts(const PointBlock& points, int used);

}  // namespace pelluma
