// Undo and redo of whole strokes. The picture is its records and the point buffer, so a step is
// a state of both: a step to undo keeps only the few numbers of the state before it (its records
// are the picture's first ones, its buffer the start of a record or of the buffer as they are
// now), a step to redo keeps what the undo took out (records and the buffer's new entries).
// Strokes of a picture that was opened or recovered have no steps of their own: each is found
// from its start code when undo reaches it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/PictureDocument.h"
#include "document/PointRecorder.h"

namespace pelluma {

class UndoHistory {
 public:
  // Where the take-back that reverts a step cuts the buffer: at the start code at `index` of the
  // block after `records` records (the buffer when the picture holds no more), at its whole tail
  // (TailCut) or nowhere (NoCut).
  static constexpr int TailCut = -1;
  static constexpr int NoCut = -2;
  struct Cut {
    int records = 0;
    int index = NoCut;
    friend bool operator==(const Cut&, const Cut&) = default;
  };

  bool CanUndo(const PictureDocument& picture, const PointRecorder& recorder) const;
  bool CanRedo() const { return !redo_.empty(); }
  // New, Open, a recovered picture: nothing to undo or redo but the picture's own strokes.
  void Clear();

  // Before the recorder records a start code; `started` after, when it did (the picture was not
  // full). What could be redone is dropped: it no longer follows the picture.
  void BeforeStroke(const PictureDocument& picture, const PointRecorder& recorder);
  void StrokeStarted(const PictureDocument& picture, const PointRecorder& recorder);

  // The last step undone or redone; nothing when there is none. Gives the first record that is
  // no longer what it was (the picture's count when only the buffer changed).
  std::optional<int> Undo(PictureDocument& picture, PointRecorder& recorder);
  std::optional<int> Redo(PictureDocument& picture, PointRecorder& recorder);

  // The strip's take-back: the buffer's last stroke removed by its rules, as one step that Redo
  // brings back. When it leaves exactly what Undo would, it is that Undo. Gives what Undo and
  // Redo give; nothing when the buffer held nothing to take.
  std::optional<int> TakeBack(PictureDocument& picture, PointRecorder& recorder);

  // The present state among those the history went through: a number that comes back when undo
  // or redo comes back to a state (so that undoing back to a save can clear Modified), and is
  // new after anything else that changes what a save stores.
  std::uint64_t State() const { return state_; }

  // Memory held for redo beyond the records (which the picture held before): bytes.
  std::size_t RedoBufferBytes() const;

 private:
  // A state of the picture and the buffer, given by reference to the present one.
  struct Mark {
    int records = 0;
    int capacity = 0;
    std::int16_t count = 0;
    StrokePaint paint;
    std::int16_t fromLeft = 0;
    std::int16_t recording = 0;
    // The buffer's entries when they are not the start of the block after `records`.
    std::optional<std::vector<PointEntry>> entries;
  };
  struct UndoStep {
    Mark before;
    Cut cut;
    std::uint64_t beforeState = 0;
  };
  struct RedoStep {
    UndoStep step;
    int shared = 0;  // the buffer's first entries, which the state before holds too
    std::vector<SharedRecord> records;
    int capacity = 0;
    std::vector<PointEntry> entries;  // the buffer's from `shared` on
    StrokePaint paint;
    std::int16_t fromLeft = 0;
    std::int16_t recording = 0;
    std::uint64_t afterState = 0;
  };

  static Mark MarkOf(const PictureDocument& picture, const PointRecorder& recorder);
  // The last stroke of a picture whose steps are not in the history: from its start code (or the
  // first entry, when no start code is left) to the end.
  static std::optional<UndoStep> LastStrokeOf(const PictureDocument& picture, const PointRecorder& recorder);
  // Where the take-back would cut the buffer now.
  static Cut TakeBackCut(const PictureDocument& picture, const PointRecorder& recorder);

  std::uint64_t NewState() { return state_ = ++lastState_; }

  std::uint64_t state_ = 1, lastState_ = 1;
  std::optional<Mark> pending_;
  std::vector<UndoStep> undo_;
  std::vector<RedoStep> redo_;
};

}  // namespace pelluma
