// The steps of undo and redo, and how the strokes of a picture without steps are found.
#include "document/UndoHistory.h"

#include <algorithm>

namespace pelluma {
namespace {

// The first n entries of the block after `records` records: a record's when the picture holds
// it (the buffer was stored since, by the stroke or by a save), else the buffer's.
std::vector<PointEntry> BlockStart(const PictureDocument& picture, const PointRecorder& recorder, int records, int n) {
  const PointEntry* from =
      picture.Count() > records ? picture.Record(records).Points.data() : recorder.PointBuffer().data();
  return {from, from + std::clamp(n, 0, int{LastPointIndex})};
}

}  // namespace

bool UndoHistory::CanUndo(const PictureDocument& picture, const PointRecorder& recorder) const {
  return !undo_.empty() || picture.Count() > 0 || recorder.PointCount() > 0;
}

void UndoHistory::Clear() {
  NewState();
  pending_.reset();
  undo_.clear();
  redo_.clear();
}

UndoHistory::Mark UndoHistory::MarkOf(const PictureDocument& picture, const PointRecorder& recorder) {
  return {picture.Count(),           picture.Capacity(),   recorder.PointCount(), recorder.LoadedPaint(),
          recorder.BufferFromLeft(), recorder.Recording(), std::nullopt};
}

void UndoHistory::BeforeStroke(const PictureDocument& picture, const PointRecorder& recorder) {
  pending_ = MarkOf(picture, recorder);
}

void UndoHistory::StrokeStarted(const PictureDocument& picture, const PointRecorder& recorder) {
  if (!pending_) return;
  if (recorder.Recording()) {
    undo_.push_back({std::move(*pending_), {picture.Count(), recorder.PointCount() - 1}, state_});
    NewState();
    redo_.clear();
  }
  pending_.reset();
}

std::optional<UndoHistory::UndoStep> UndoHistory::LastStrokeOf(const PictureDocument& picture,
                                                               const PointRecorder& recorder) {
  const PointBlock& buffer = recorder.PointBuffer();
  for (int i = recorder.PointCount() - 1; i >= 0; --i)
    if (IsStrokeStart(buffer[std::size_t(i)]))
      return UndoStep{{picture.Count(), picture.Capacity(), std::int16_t(i), recorder.LoadedPaint(),
                       recorder.BufferFromLeft(), false, std::nullopt},
                      {picture.Count(), i}};
  for (int r = picture.Count() - 1; r >= 0; --r) {
    const StrokeRecord& record = picture.Record(r);
    // The replay reads a record only up to its first empty entry.
    const auto end = std::find(record.Points.begin(), record.Points.end(), CodeEntry(EmptyCode));
    for (int i = int(end - record.Points.begin()) - 1; i >= 0; --i)
      if (IsStrokeStart(record.Points[std::size_t(i)]))
        return UndoStep{{r, picture.Capacity(), std::int16_t(std::min(i, int{LastPointIndex})), record.Paint, true,
                         false, std::nullopt},
                        {r, i}};
  }
  // Points without any start code (a file's first record can begin so): one step to the empty canvas.
  if (picture.Count() == 0 && recorder.PointCount() == 0) return std::nullopt;
  return UndoStep{{0, picture.Capacity(), 0, recorder.LoadedPaint(), recorder.BufferFromLeft(), false, std::nullopt},
                  {0, NoCut}};
}

std::optional<int> UndoHistory::Undo(PictureDocument& picture, PointRecorder& recorder) {
  std::optional<UndoStep> step;
  if (!undo_.empty()) {
    step = std::move(undo_.back());
    undo_.pop_back();
  } else {
    step = LastStrokeOf(picture, recorder);
    if (step) step->beforeState = ++lastState_;  // a state this history has not been in
  }
  if (!step) return std::nullopt;
  const Mark& before = step->before;
  const std::vector<PointEntry> entries =
      before.entries ? *before.entries : BlockStart(picture, recorder, before.records, before.count);
  RedoStep redo;
  redo.shared =
      !before.entries && picture.Count() == before.records ? std::min(before.count, recorder.PointCount()) : 0;
  const PointBlock& buffer = recorder.PointBuffer();
  redo.entries.assign(buffer.begin() + redo.shared, buffer.begin() + recorder.PointCount());
  redo.paint = recorder.LoadedPaint();
  redo.fromLeft = recorder.BufferFromLeft();
  redo.recording = recorder.Recording();
  redo.capacity = picture.Capacity();
  redo.records = picture.TakeFrom(before.records);
  picture.PutBack({}, before.capacity);
  recorder.Restore(entries, before.paint, before.fromLeft, before.recording);
  const int first = before.records;
  redo.afterState = state_;
  state_ = step->beforeState;
  redo.step = std::move(*step);
  redo_.push_back(std::move(redo));
  return first;
}

std::optional<int> UndoHistory::Redo(PictureDocument& picture, PointRecorder& recorder) {
  if (redo_.empty()) return std::nullopt;
  RedoStep redo = std::move(redo_.back());
  redo_.pop_back();
  const Mark& before = redo.step.before;
  std::vector<PointEntry> entries = BlockStart(picture, recorder, before.records, redo.shared);
  entries.insert(entries.end(), redo.entries.begin(), redo.entries.end());
  picture.TakeFrom(before.records);  // a save's record of the buffer, which `entries` holds
  picture.PutBack(std::move(redo.records), redo.capacity);
  recorder.Restore(entries, redo.paint, redo.fromLeft, redo.recording);
  const int first = before.records;
  redo.step.beforeState = state_;
  state_ = redo.afterState;
  undo_.push_back(std::move(redo.step));
  return first;
}

UndoHistory::Cut UndoHistory::TakeBackCut(const PictureDocument& picture, const PointRecorder& recorder) {
  const int count = recorder.PointCount();
  for (int i = count - 1; i >= 0; --i)
    if (IsStrokeStart(recorder.PointBuffer()[std::size_t(i)])) return {picture.Count(), i};
  return {picture.Count(), count > 1 ? TailCut : NoCut};
}

std::optional<int> UndoHistory::TakeBack(PictureDocument& picture, PointRecorder& recorder) {
  const Cut cut = TakeBackCut(picture, recorder);
  if (cut.index == NoCut) return std::nullopt;
  std::optional<Cut> next;
  if (!undo_.empty())
    next = undo_.back().cut;
  else if (const auto last = LastStrokeOf(picture, recorder))
    next = last->cut;
  if (next == cut) {
    // The take-back removes the last step's stroke. Undo would also put back a buffer that the
    // stroke's start stored (of another paint); the take-back leaves it stored, which is the
    // state before the stroke as a save would have left it, so the steps below still hold.
    if (undo_.empty() || undo_.back().before.records == picture.Count()) {
      const std::optional<int> first = Undo(picture, recorder);
      recorder.StopRecording();  // the press that took back records nothing
      return first;
    }
    undo_.pop_back();
  }
  // The buffer's part of the last stroke, by the take-back's own rules: the tail of a stroke
  // that began in a stored record (its head stays, ended), or a stroke whose start stored a block.
  RedoStep redo;
  const PointBlock& buffer = recorder.PointBuffer();
  redo.paint = recorder.LoadedPaint();
  redo.fromLeft = recorder.BufferFromLeft();
  redo.recording = recorder.Recording();
  redo.capacity = picture.Capacity();
  redo.shared = cut.index == TailCut ? 0 : cut.index;
  redo.entries.assign(buffer.begin() + redo.shared, buffer.begin() + recorder.PointCount());
  recorder.RemoveLastStroke();
  Mark after = MarkOf(picture, recorder);
  if (cut.index == TailCut) after.entries = std::vector<PointEntry>{recorder.PointBuffer()[0]};
  redo.afterState = state_;
  redo.step = {std::move(after), cut, NewState()};
  redo_.push_back(std::move(redo));
  return picture.Count();
}

std::size_t UndoHistory::RedoBufferBytes() const {
  std::size_t bytes = undo_.capacity() * sizeof(UndoStep) + redo_.capacity() * sizeof(RedoStep);
  for (const RedoStep& r : redo_) bytes += r.entries.capacity() * sizeof(PointEntry) + r.records.capacity() * 8;
  return bytes;
}

}  // namespace pelluma
