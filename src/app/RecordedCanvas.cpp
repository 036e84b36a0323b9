#include "app/RecordedCanvas.h"

#include <algorithm>

namespace pelluma {
namespace {

constexpr int FineSpacing = 4;
constexpr int FineKept = 32;  // over the last 128 records
constexpr int SmallestCoarseSpacing = 256;
constexpr int CoarseKept = 64;

}  // namespace

CanvasSnapshots::CanvasSnapshots(std::vector<int> positions, int width, int rows)
    : positions_(std::move(positions)), width_(width), rows_(rows) {
  for (int p : positions_) {
    Taken t;
    t.records = p;
    // Left unfilled: the tiles' copies touch the pages, each its own pixels, on their threads.
    t.rows.reset(new PixelArray::Word[std::size_t(width) * std::size_t(rows)]);
    taken.push_back(std::move(t));
  }
}

CanvasSnapshots::Taken* CanvasSnapshots::Find(int records) {
  const auto it =
      std::lower_bound(taken.begin(), taken.end(), records, [](const Taken& t, int r) { return t.records < r; });
  return it != taken.end() && it->records == records ? &*it : nullptr;
}

bool CanvasSnapshots::Wants(int records) const {
  return std::binary_search(positions_.begin(), positions_.end(), records);
}

void CanvasSnapshots::TakeArea(int records, const PixelArray& pixels, int top, int bottom, int left, int right) {
  Taken* t = Find(records);
  if (!t) return;
  left = std::max(left, 0), right = std::min(right, width_);
  if (left >= right) return;
  for (int y = std::max(top, 0); y < std::min(bottom, rows_); ++y)
    std::copy(pixels.Row(y) + left, pixels.Row(y) + right,
              t->rows.get() + std::size_t(y) * std::size_t(width_) + std::size_t(left));
}

void CanvasSnapshots::TakeState(int records, const StrokeHistory& history, bool strokeJoined, SegmentDelta delta) {
  if (Taken* t = Find(records))
    t->stated = true, t->history = history, t->strokeJoined = strokeJoined, t->delta = delta;
}

RecordedCanvas::RecordedCanvas(const DiscTable& discs, std::int16_t stripTop, int width, int height)
    : discs_(discs),
      stripTop_(stripTop),
      canvas_(width, height),
      stored_(width, height),
      surface_(canvas_),
      coarseSpacing_(SmallestCoarseSpacing) {
  Forget();
}

void RecordedCanvas::Forget() {
  canvas_.Fill(White);
  stored_.Fill(White);
  canvas_.TakeDirty();
  // A fresh replay, as the first repaint of a window that has just opened the picture begins.
  replay_.emplace(PaintTarget{surface_, discs_, stripTop_});
  replayed_ = 0;
  checkpoints_.clear();
  coarseSpacing_ = SmallestCoarseSpacing;
}

int RecordedCanvas::CoarseSpacingFor(int records) {
  int spacing = SmallestCoarseSpacing;
  while (records / spacing > CoarseKept) spacing *= 2;
  return spacing;
}

bool RecordedCanvas::Wanted(int records) const {
  return records > 0 && (records % FineSpacing == 0 || records % coarseSpacing_ == 0);
}

std::unique_ptr<CanvasSnapshots> RecordedCanvas::PlanSnapshots(int records, std::int16_t stripTop, int width) {
  const int spacing = CoarseSpacingFor(records);
  std::vector<int> positions;
  for (int p = FineSpacing; p < records; p += FineSpacing)
    if (p % spacing == 0 || p >= records - FineSpacing * FineKept) positions.push_back(p);
  return std::make_unique<CanvasSnapshots>(std::move(positions), width, std::max<int>(stripTop, 0));
}

void RecordedCanvas::Prime(const PictureDocument& picture, const PixelArray& replayed, bool strokeJoined,
                           SegmentDelta delta, std::unique_ptr<CanvasSnapshots> snapshots) {
  const PixelArray::Rect whole{0, 0, canvas_.Width() - 1, canvas_.Height() - 1};
  CopyRect(replayed, canvas_, whole);
  CopyRect(replayed, stored_, whole);
  canvas_.TakeDirty();
  replay_.emplace(PaintTarget{surface_, discs_, stripTop_}, strokeJoined, delta);
  replayed_ = picture.Count();
  checkpoints_.clear();
  coarseSpacing_ = CoarseSpacingFor(replayed_);
  if (!snapshots) return;
  const std::size_t words = std::size_t(canvas_.Width()) * std::size_t(std::clamp<int>(stripTop_, 0, canvas_.Height()));
  for (CanvasSnapshots::Taken& t : snapshots->taken) {
    if (!t.stated || t.records > replayed_) continue;
    checkpoints_.push_back(
        {t.records, std::vector<PixelArray::Word>(t.rows.get(), t.rows.get() + words),
         PictureReplay(PaintTarget{surface_, discs_, stripTop_}, t.strokeJoined, t.delta, t.history)});
    t.rows.reset();  // one copy at a time
  }
  PruneCheckpoints();
}

void RecordedCanvas::KeepCheckpoint() {
  if (!checkpoints_.empty() && checkpoints_.back().records >= replayed_) return;
  const int rows = std::clamp<int>(stripTop_, 0, canvas_.Height()), width = canvas_.Width();
  std::vector<PixelArray::Word> copy(std::size_t(width) * std::size_t(rows));
  for (int y = 0; y < rows; ++y) std::copy_n(canvas_.Row(y), width, copy.data() + std::size_t(y) * std::size_t(width));
  checkpoints_.push_back({replayed_, std::move(copy), *replay_});
  PruneCheckpoints();
}

void RecordedCanvas::PruneCheckpoints() {
  const auto coarse = [&] {
    return std::count_if(checkpoints_.begin(), checkpoints_.end(),
                         [&](const Checkpoint& c) { return c.records % coarseSpacing_ == 0; });
  };
  while (coarse() > CoarseKept) coarseSpacing_ *= 2;
  // The coarse ones, and the fine ones nearest the end.
  std::vector<bool> keep(checkpoints_.size());
  int fineLeft = FineKept;
  for (std::size_t i = checkpoints_.size(); i-- > 0;)
    keep[i] = checkpoints_[i].records % coarseSpacing_ == 0 || fineLeft-- > 0;
  std::vector<Checkpoint> kept;
  for (std::size_t i = 0; i < checkpoints_.size(); ++i)
    if (keep[i]) kept.push_back(std::move(checkpoints_[i]));
  checkpoints_ = std::move(kept);
}

std::size_t RecordedCanvas::CheckpointBytes() const {
  std::size_t bytes = 0;
  for (const Checkpoint& c : checkpoints_) bytes += c.rows.capacity() * sizeof(PixelArray::Word);
  return bytes;
}

void RecordedCanvas::Rewind(int keep) {
  if (replayed_ <= keep) return;
  while (!checkpoints_.empty() && checkpoints_.back().records > keep) checkpoints_.pop_back();
  if (checkpoints_.empty()) {
    Forget();
    return;
  }
  const Checkpoint& c = checkpoints_.back();
  const int width = canvas_.Width();
  for (int y = 0; y < std::clamp<int>(stripTop_, 0, canvas_.Height()); ++y) {
    const PixelArray::Word* row = c.rows.data() + std::size_t(y) * std::size_t(width);
    std::copy_n(row, width, canvas_.Row(y));
    std::copy_n(row, width, stored_.Row(y));
  }
  canvas_.TakeDirty();
  replay_.emplace(c.replay);
  replayed_ = c.records;
}

void RecordedCanvas::CopyRect(const PixelArray& from, PixelArray& to, const PixelArray::Rect& r) {
  const int left = std::max(r.left, 0), right = std::min(r.right, from.Width() - 1);
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, from.Height() - 1);
  if (r.Empty() || left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) std::copy(from.Row(y) + left, from.Row(y) + right + 1, to.Row(y) + left);
}

bool RecordedCanvas::CatchUp(const PictureDocument& picture,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (picture.Count() < replayed_) Forget();  // not the picture replayed so far
  // At least one record a call, so that idle ticks always get on.
  for (bool first = true; replayed_ < picture.Count(); first = false) {
    if (!first && deadline && std::chrono::steady_clock::now() >= *deadline) break;
    replay_->ReplayRecord(picture.Record(replayed_));
    ++replayed_;
    if (Wanted(replayed_)) {
      CopyRect(canvas_, stored_, canvas_.TakeDirty());
      KeepCheckpoint();
    }
  }
  CopyRect(canvas_, stored_, canvas_.TakeDirty());
  return replayed_ == picture.Count();
}

void RecordedCanvas::Show(const PictureDocument& picture, const PointRecorder& recorder, PixelArray& client) {
  CatchUp(picture);
  const bool withBuffer = recorder.PointCount() != 0 && !picture.IsFull();
  canvas_.TakeDirty();
  if (withBuffer) {
    // A copy, so that the stored records' end state stays for the records still to come.
    PictureReplay buffer = *replay_;
    buffer.ReplayRecord(*recorder.PendingRecord());
  }
  const int rows = std::min<int>({stripTop_, client.Height(), canvas_.Height()});
  const int width = std::min(client.Width(), canvas_.Width());
  for (int y = 0; y < rows; ++y) std::copy(canvas_.Row(y), canvas_.Row(y) + width, client.Row(y));
  if (rows > 0) client.MarkDirty(0, 0, width - 1, rows - 1);
  // The buffer's paint taken back off: what it changed comes back from the stored records' copy.
  CopyRect(stored_, canvas_, canvas_.TakeDirty());
}

}  // namespace pelluma
