// The canvas as the picture is recorded: the stored records' replay, kept up to date record by
// record, with the point buffer's strokes replayed on top for showing. So a take-back, an undo
// and a redo show at once what a save and an open would show, without replaying the whole
// picture: the replay goes back to a kept checkpoint (the rows above the strip and the replay's
// state after some record) and on from there. Checkpoints lie every 4 records over the last 128
// records replayed and every 256 or more (at most 64 of them) over the whole picture, so that
// undoing a recent stroke replays a few records and any other at most a few hundred. Their rows
// are kept packed (PackedArea.h), a tiled replay's by its tiles, those taken catching up by a
// thread of their own, so that the 96 of them hold some 20 MB of a full canvas where their plain
// copies would hold 200 MB.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/PackedArea.h"
#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "painting/DiscTable.h"
#include "painting/PictureReplay.h"
#include "painting/TiledReplay.h"
#include "surface/DrawingSurface.h"
#include "surface/PixelArray.h"

namespace pelluma {

// The checkpoints a whole tiled replay of a picture takes for the recorded canvas as it passes.
class CanvasSnapshots : public ReplaySnapshots {
 public:
  // The positions below `optionalBelow` may be left out (see ReplaySnapshots::Optional).
  CanvasSnapshots(std::vector<int> positions, int rows, int optionalBelow = 0);
  bool Wants(int records) const override;
  bool Optional(int records) const override { return records < optionalBelow_; }
  void TakeArea(int records, const PixelArray& pixels, int top, int bottom, int left, int right) override;
  void TakeState(int records, const StrokeHistory& history, bool strokeJoined, SegmentDelta delta) override;

  struct Taken {
    int records = 0;
    std::vector<PackedArea> pieces;  // the rows above the strip, each tile's packed on its thread
    bool stated = false;
    StrokeHistory history;
    bool strokeJoined = false;
    SegmentDelta delta;
  };
  std::vector<Taken> taken;

 private:
  Taken* Find(int records);
  std::vector<int> positions_;  // ascending
  int rows_;
  int optionalBelow_;
  std::mutex piecesMutex_;
};

class RecordedCanvas {
 public:
  // The arrays have the client's size: a replay on them is a replay on an erased client.
  RecordedCanvas(const DiscTable& discs, std::int16_t stripTop, int width, int height);
  RecordedCanvas(const RecordedCanvas&) = delete;
  RecordedCanvas& operator=(const RecordedCanvas&) = delete;

  // Another picture: nothing of the old one's replay is kept.
  void Forget();
  // The picture's records from `keep` on were replaced (undo and redo): their replay is dropped,
  // back to the last checkpoint that is still the picture's.
  void Rewind(int keep);

  // The checkpoints to take during a whole replay of a picture of `records` records, for Prime.
  static std::unique_ptr<CanvasSnapshots> PlanSnapshots(int records, std::int16_t stripTop);
  // Takes over `replayed`, a whole replay of `picture` on a white client that began as Forget's
  // does and left an empty history, with the strokeJoined and delta it ended with, and the
  // checkpoints that replay took.
  void Prime(const PictureDocument& picture, const PixelArray& replayed, bool strokeJoined, SegmentDelta delta,
             std::unique_ptr<CanvasSnapshots> snapshots = nullptr);

  // Replays the records stored since the last call (until `deadline`, when given: idle time);
  // whether it has replayed them all. From white, with no deadline, a long picture is replayed
  // in tiles on every core as the open's repaint replays it, checkpoints and all.
  bool CatchUp(const PictureDocument& picture,
               std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

  // Rows 0 .. stripTop-1 of `client` become the picture's stored records and the recorder's
  // buffer replayed as the record a save would store; the rows below are left alone.
  void Show(const PictureDocument& picture, const PointRecorder& recorder, PixelArray& client);

  // The memory the checkpoints hold (with the rows of the one last gone back to), in bytes, and
  // how many there are.
  std::size_t CheckpointBytes() const;
  int Checkpoints() const { return int(checkpoints_.size()); }
  // Until the checkpoints taken so far are packed.
  void FinishPacking() { packer_.Wait(); }

 private:
  struct Checkpoint {
    int records;
    std::shared_ptr<CheckpointRows> rows;  // rows 0 .. stripTop-1; shared with the packer
    PictureReplay replay;
  };
  int CanvasRows() const;  // the rows above the strip
  static int CoarseSpacingFor(int records);
  bool Wanted(int records) const;
  void KeepCheckpoint();
  // Takes over the replay of `records` records on canvas_ and stored_, which ended in the state
  // given, and the checkpoints it took.
  void TakeOver(int records, bool strokeJoined, SegmentDelta delta, const StrokeHistory& history,
                std::unique_ptr<CanvasSnapshots> snapshots);
  void ReplayInTilesFromWhite(const PictureDocument& picture);
  void DropRestored();
  void PruneCheckpoints();
  // Copies rectangle r (clipped to the arrays, of one size) of `from` into `to`.
  static void CopyRect(const PixelArray& from, PixelArray& to, const PixelArray::Rect& r);

  const DiscTable& discs_;
  std::int16_t stripTop_;
  PixelArray canvas_;  // the replay's target: the stored records, and the buffer while showing
  PixelArray stored_;  // the stored records alone, to take the buffer's paint back off canvas_
  DrawingSurface surface_;
  std::optional<PictureReplay> replay_;  // bound to canvas_, in the state after the stored records
  int replayed_ = 0;
  std::vector<Checkpoint> checkpoints_;  // by record count
  int coarseSpacing_;
  // The checkpoint last gone back to, with its rows unpacked, until the next one is kept.
  std::shared_ptr<const CheckpointRows> restored_;
  std::vector<PixelArray::Word> restoredRows_;
  CheckpointPacker packer_;
};

}  // namespace pelluma
