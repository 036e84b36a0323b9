// The repaint's replay of the picture: every stored record, in order, through the same dab and
// engine code as live painting, with the records' own paint and a history of its own.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "document/PictureDocument.h"
#include "engines/EngineRuns.h"
#include "painting/PaintStep.h"
#include "painting/PixelOps.h"
#include "painting/StrokeHistory.h"

namespace pelluma {

// The walk through one record's entries that every replay shares: a start code sets
// StrokeJoined, calls onStart(index, X, Y) and restarts the history; a point calls
// onStep(index, X, Y) with the history as it was before it, then moves the history on. A record
// that does not end with the continue code leaves an empty history. WalkEntries walks entries
// first .. end - 1 only, from the history and StrokeJoined as they are before entry `first`,
// and leaves them as they are after entry end - 1.
template <class OnStart, class OnStep>
void WalkEntries(const StrokeRecord& record, int first, int end, StrokeHistory& history, bool& strokeJoined,
                 OnStart&& onStart, OnStep&& onStep) {
  for (int i = first; i < end; ++i) {
    const PointEntry entry = record.Points[std::size_t(i)];
    const EntryKind kind = ClassifyEntry(entry);
    if (kind == EntryKind::Empty) break;
    if (kind == EntryKind::DabStart || kind == EntryKind::JoinedStart) {
      const std::int16_t offset = kind == EntryKind::DabStart ? DabStartOffset : JoinedStartOffset;
      const std::int16_t X = std::int16_t(entry.x - offset), Y = std::int16_t(entry.y - offset);
      strokeJoined = kind == EntryKind::JoinedStart;
      onStart(i, X, Y);
      history.Restart({X, Y});
    } else if (kind == EntryKind::Point) {
      onStep(i, entry.x, entry.y);
      history.MoveOn({entry.x, entry.y});
    }  // continue and end codes carry no point
  }
}

template <class OnStart, class OnStep>
void WalkRecord(const StrokeRecord& record, StrokeHistory& history, bool& strokeJoined, OnStart&& onStart,
                OnStep&& onStep) {
  WalkEntries(record, 0, PointBufferSize, history, strokeJoined, onStart, onStep);
  if (record.Points[LastPointIndex].x != ContinueCode) history = {};
}

class PictureReplay {
 public:
  // strokeJoined and delta start as the window's StrokeJoined and Segment, which a repaint
  // overwrites: a record that opens without a start code paints with what is left.
  // `history` is the one a replay carried on from a kept state begins with.
  PictureReplay(const PaintTarget& target, bool strokeJoined = false, SegmentDelta delta = {},
                const StrokeHistory& history = {});

  // The whole picture, first record to last, from an empty history.
  void ReplayPicture(const PictureDocument& picture);
  // The start of a picture replayed record by record: the history is emptied.
  void StartPicture() { history_ = {}; }
  // One record. A record whose last entry is the continue code leaves the history for the next.
  void ReplayRecord(const StrokeRecord& record);
  // The same, leaving out the steps (entry indices) for which skip(index) is true: the caller
  // knows that they paint no pixel this replay can write.
  template <class Skip>
  void ReplayRecord(const StrokeRecord& record, Skip&& skip);
  // The same, with engine(index) standing in for the engine call of every joined step that is
  // not left out (see PaintStep).
  template <class Skip, class Engine>
  void ReplayRecord(const StrokeRecord& record, Skip&& skip, Engine&& engine);
  // The same for entries first .. end - 1 only, from the state the replay is in (CarryOn gives
  // it the state before entry `first`); the record's end leaves the history as it is.
  template <class Skip, class Engine>
  void ReplayEntries(const StrokeRecord& record, int first, int end, Skip&& skip, Engine&& engine);
  // Takes up the state a record left without painting it (the tiled replay passes by the
  // records that paint none of its pixels).
  void CarryOn(const StrokeHistory& history, bool strokeJoined, SegmentDelta delta) {
    history_ = history, strokeJoined_ = strokeJoined, delta_ = delta;
  }

  const StrokeHistory& History() const { return history_; }  // the replay's own Prev1 to Prev3
  bool StrokeJoined() const { return strokeJoined_; }
  SegmentDelta Delta() const { return delta_; }

 private:
  // The walk of ReplayRecord over entries first .. end - 1 (the whole record: 0 ..
  // PointBufferSize, and the record's end), with engine(index, step) standing in for every
  // engine call.
  template <class Skip, class Engine>
  void ReplayRecordWith(const StrokeRecord& record, int first, int end, Skip&& skip, Engine&& engine);
  // The same with the paint's pixel operation: `mix` for watery paint.
  template <class MixOp, class Skip, class Engine>
  void WalkRecordWith(const StrokeRecord& record, int first, int end, const MixOp& mix, Skip&& skip, Engine&& engine);

  PaintTarget target_;
  bool strokeJoined_;
  SegmentDelta delta_;
  StrokeHistory history_;
};

template <class Skip, class Engine>
void PictureReplay::ReplayRecordWith(const StrokeRecord& record, int first, int end, Skip&& skip, Engine&& engine) {
  // Only watery paint needs its mix table; an opaque record's steps set their colour.
  const StrokePaint& p = record.Paint;
  if (p.Dilution == 0) return WalkRecordWith(record, first, end, OpaqueSet(p.Red, p.Green, p.Blue), skip, engine);
  WalkRecordWith(record, first, end, WateryMix(MixPaintOf(p)), skip, engine);
}

template <class MixOp, class Skip, class Engine>
void PictureReplay::WalkRecordWith(const StrokeRecord& record, int first, int end, const MixOp& mix, Skip&& skip,
                                   Engine&& engine) {
  WalkEntries(
      record, first, end, history_, strokeJoined_,
      [&](int, std::int16_t X, std::int16_t Y) { PaintStartDab(target_, record.Paint, mix, X, Y); },
      [&](int index, std::int16_t X, std::int16_t Y) {
        // Unlike a live step, an opaque step is painted whatever the strip's state.
        if (skip(index)) return;
        PaintStep(target_, record.Paint, mix, strokeJoined_, history_, X, Y, delta_,
                  [&] { return engine(index, StepOf(history_, X, Y)); });
      });
  if (first == 0 && end == PointBufferSize && record.Points[LastPointIndex].x != ContinueCode) history_ = {};
}

template <class Skip>
void PictureReplay::ReplayRecord(const StrokeRecord& record, Skip&& skip) {
  const StrokePaint& paint = record.Paint;
  const std::int16_t size = ShapeOf(paint.BrushSize).Size;
  const PaintTarget& t = target_;
  // One record holds one paint: the runs of its short steps join line by line until the record
  // ends. A long step's runs lie on lines of their own and go straight to the pixels (either way
  // is exact: every write of the record is the same operation, on the pixel alone, and the
  // joined runs visit every pixel as often as the steps do).
  const auto shortStep = [size](const StepPoints& step) {
    return std::max(std::abs(step.X - step.X1), std::abs(step.Y - step.Y1)) <= size;
  };
  if (paint.Dilution == 0) {
    const Colour colour = PaletteRgb(paint.Red, paint.Green, paint.Blue);
    MergingOpaqueRuns runs(t.Surface, colour, t.StripTop);
    ReplayRecordWith(record, 0, PointBufferSize, skip, [&](int, const StepPoints& step) {
      if (shortStep(step)) return OpaqueSegment(runs, step, size, t.StripTop, t.Discs);
      return OpaqueSegment(t.Surface, step, size, colour, t.StripTop, t.Discs);
    });
  } else {
    MergingMixingRuns runs(t.Surface, MixPaintOf(paint), t.StripTop);
    ReplayRecordWith(record, 0, PointBufferSize, skip, [&](int, const StepPoints& step) {
      if (shortStep(step)) return MixingSegment(runs, step, size, t.StripTop, t.Discs);
      return MixingSegment(t.Surface, step, size, MixPaintOf(paint), t.StripTop, t.Discs);
    });
  }
}

template <class Skip, class Engine>
void PictureReplay::ReplayRecord(const StrokeRecord& record, Skip&& skip, Engine&& engine) {
  ReplayEntries(record, 0, PointBufferSize, skip, engine);
}

template <class Skip, class Engine>
void PictureReplay::ReplayEntries(const StrokeRecord& record, int first, int end, Skip&& skip, Engine&& engine) {
  ReplayRecordWith(record, first, end, skip, [&](int index, const StepPoints&) { return engine(index); });
}

}  // namespace pelluma
