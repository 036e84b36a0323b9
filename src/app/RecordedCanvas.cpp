#include "app/RecordedCanvas.h"

#include <algorithm>
#include <new>

namespace pelluma {
namespace {

constexpr int FineSpacing = 4;
constexpr int FineKept = 32;  // over the last 128 records
constexpr int SmallestCoarseSpacing = 256;
constexpr int CoarseKept = 64;
// From white, from this many records on, CatchUp replays them in tiles.
constexpr int TiledFromWhite = 64;

// Whether the pieces cover rows 0 .. rows - 1 of columns 0 .. width - 1, each pixel once.
bool CoverArea(const std::vector<PackedArea>& pieces, int rows, int width) {
  std::size_t covered = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const PackedArea& p = pieces[i];
    if (p.Top() < 0 || p.Bottom() > rows || p.Left() < 0 || p.Right() > width) return false;
    covered += std::size_t(p.Bottom() - p.Top()) * std::size_t(p.Right() - p.Left());
    for (std::size_t j = 0; j < i; ++j) {
      const PackedArea& q = pieces[j];
      const bool apart =
          p.Bottom() <= q.Top() || q.Bottom() <= p.Top() || p.Right() <= q.Left() || q.Right() <= p.Left();
      if (!apart) return false;
    }
  }
  return covered == std::size_t(rows) * std::size_t(width);
}

}  // namespace

CanvasSnapshots::CanvasSnapshots(std::vector<int> positions, int rows, int optionalBelow)
    : positions_(std::move(positions)), rows_(rows), optionalBelow_(optionalBelow) {
  for (int p : positions_) {
    Taken t;
    t.records = p;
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
  top = std::max(top, 0), bottom = std::min(bottom, rows_);
  left = std::max(left, 0), right = std::min(right, pixels.Width());
  if (!t || top >= bottom || left >= right) return;
  try {
    PackedArea piece = PackedArea::Pack(pixels, top, bottom, left, right);
    const std::lock_guard lock(piecesMutex_);
    t->pieces.push_back(std::move(piece));
  } catch (const std::bad_alloc&) {
    // Without this tile's pixels the checkpoint is not kept.
  }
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
  DropRestored();
  coarseSpacing_ = SmallestCoarseSpacing;
}

void RecordedCanvas::DropRestored() {
  restored_.reset();
  std::vector<PixelArray::Word>().swap(restoredRows_);
}

int RecordedCanvas::CoarseSpacingFor(int records) {
  int spacing = SmallestCoarseSpacing;
  while (records / spacing > CoarseKept) spacing *= 2;
  return spacing;
}

bool RecordedCanvas::Wanted(int records) const {
  return records > 0 && (records % FineSpacing == 0 || records % coarseSpacing_ == 0);
}

std::unique_ptr<CanvasSnapshots> RecordedCanvas::PlanSnapshots(int records, std::int16_t stripTop) {
  const int spacing = CoarseSpacingFor(records);
  std::vector<int> positions;
  const int fineFrom = records - FineSpacing * FineKept;
  for (int p = FineSpacing; p < records; p += FineSpacing)
    if (p % spacing == 0 || p >= fineFrom) positions.push_back(p);
  // The coarse ones may be left out: a picture painted over so often that the tiled replay
  // passes most records by replays faster from white than from one of them (see CatchUp).
  return std::make_unique<CanvasSnapshots>(std::move(positions), std::max<int>(stripTop, 0), fineFrom);
}

void RecordedCanvas::Prime(const PictureDocument& picture, const PixelArray& replayed, bool strokeJoined,
                           SegmentDelta delta, std::unique_ptr<CanvasSnapshots> snapshots) {
  const PixelArray::Rect whole{0, 0, canvas_.Width() - 1, canvas_.Height() - 1};
  CopyRect(replayed, canvas_, whole);
  CopyRect(replayed, stored_, whole);
  canvas_.TakeDirty();
  TakeOver(picture.Count(), strokeJoined, delta, {}, std::move(snapshots));
}

void RecordedCanvas::TakeOver(int records, bool strokeJoined, SegmentDelta delta, const StrokeHistory& history,
                              std::unique_ptr<CanvasSnapshots> snapshots) {
  replay_.emplace(PaintTarget{surface_, discs_, stripTop_}, strokeJoined, delta, history);
  replayed_ = records;
  checkpoints_.clear();
  DropRestored();
  coarseSpacing_ = CoarseSpacingFor(replayed_);
  if (!snapshots) return;
  for (CanvasSnapshots::Taken& t : snapshots->taken) {
    if (!t.stated || t.records > replayed_ || !CoverArea(t.pieces, CanvasRows(), canvas_.Width())) continue;
    checkpoints_.push_back(
        {t.records, std::make_shared<CheckpointRows>(std::move(t.pieces)),
         PictureReplay(PaintTarget{surface_, discs_, stripTop_}, t.strokeJoined, t.delta, t.history)});
  }
  PruneCheckpoints();
}

int RecordedCanvas::CanvasRows() const { return std::clamp<int>(stripTop_, 0, canvas_.Height()); }

void RecordedCanvas::KeepCheckpoint() {
  if (!checkpoints_.empty() && checkpoints_.back().records >= replayed_) return;
  DropRestored();
  auto rows = std::make_shared<CheckpointRows>(canvas_, CanvasRows());
  checkpoints_.push_back({replayed_, rows, *replay_});
  packer_.Hand(rows);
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
  std::size_t bytes = restoredRows_.capacity() * sizeof(PixelArray::Word);
  for (const Checkpoint& c : checkpoints_) bytes += c.rows->Bytes();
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
  if (c.rows == restored_) {
    for (int y = 0; y < CanvasRows(); ++y)
      std::copy_n(restoredRows_.data() + std::size_t(y) * width, width, canvas_.Row(y));
  } else {
    if (!c.rows->Restore(canvas_)) {
      Forget();  // a checkpoint that cannot be had back: the replay starts again from white
      return;
    }
    // Undoing stroke by stroke goes back to the same checkpoint a few times running.
    restored_ = c.rows;
    restoredRows_.resize(std::size_t(width) * std::size_t(CanvasRows()));
    for (int y = 0; y < CanvasRows(); ++y)
      std::copy_n(canvas_.Row(y), width, restoredRows_.data() + std::size_t(y) * width);
  }
  for (int y = 0; y < CanvasRows(); ++y) std::copy_n(canvas_.Row(y), width, stored_.Row(y));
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

void RecordedCanvas::ReplayInTilesFromWhite(const PictureDocument& picture) {
  std::unique_ptr<CanvasSnapshots> snapshots = PlanSnapshots(picture.Count(), stripTop_);
  ReplayControl control;
  control.snapshots = snapshots.get();
  control.canvasRowsOnly = true;  // Show takes only the canvas rows
  const ReplayEnd end = ReplayInTiles(canvas_, discs_, stripTop_, picture, false, {}, control);
  CopyRect(canvas_, stored_, canvas_.TakeDirty());
  TakeOver(picture.Count(), end.strokeJoined, end.delta, end.history, std::move(snapshots));
}

bool RecordedCanvas::CatchUp(const PictureDocument& picture,
                             std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (picture.Count() < replayed_) Forget();  // not the picture replayed so far
  // Forget's state is the one a tiled replay from white begins with.
  if (replayed_ == 0 && !deadline && picture.Count() >= TiledFromWhite) ReplayInTilesFromWhite(picture);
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
