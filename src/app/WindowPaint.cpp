// The window's repaint: the layout recomputed and the picture replayed on the client, on every
// core. The replay is a job, so that a host may run it away from the window's thread.
#include <utility>

#include "app/ScribbleWindow.h"
#include "painting/BandedReplay.h"

namespace pelluma {
namespace {

// Whether the picture's first point is a stroke's start: then the replay paints the same pixels
// from whatever StrokeJoined and delta it begins with (the start sets the one, every step that
// reads the other sets it first).
bool StartsWithAStroke(const PictureDocument& picture) {
  for (int r = 0; r < picture.Count(); ++r)
    for (const PointEntry& e : picture.Record(r).Points) {
      const EntryKind kind = ClassifyEntry(e);
      if (kind == EntryKind::Empty) break;
      if (kind != EntryKind::Code) return kind != EntryKind::Point;
    }
  return true;
}

// The replay reads only the picture and the disc table, which stay as they are while the
// window takes only what TakesDuringRepaint lets through.
class PictureRepaint : public RepaintJob {
 public:
  // `client` is the window's client, which holds the job's pixels by the time of Finish.
  PictureRepaint(ScribbleWindow& window, const PixelArray& client, bool erased)
      : window_(window),
        client_(client),
        erased_(erased),
        withBuffer_(std::exchange(window.ShowBufferOnRepaint, false)),
        startJoined_(window.StrokeJoined),
        startSegment_(window.Segment) {
    // A replay that can prime the recorded canvas leaves it checkpoints on the way.
    if (MayPrime() && window.Picture->Count() > 0)
      snapshots_ = RecordedCanvas::PlanSnapshots(window.Picture->Count(), window.Layout.StripTop, ClientWidth);
  }

  bool Instant() const override { return window_.Picture->Count() == 0 && !withBuffer_; }

  bool Run(PixelArray& pixels, const RepaintControl& control) override {
    if (withBuffer_) return RunWithBuffer(pixels);
    // The replay keeps its own history; the window's Prev1 to Prev3 and the point buffer are
    // left to a stroke that may be in progress.
    end_ = ReplayInBands(pixels, window_.Discs, std::int16_t(window_.Layout.StripTop), *window_.Picture,
                         std::int16_t(startJoined_), startSegment_,
                         ReplayControl{control.progress, control.cancel, 0, snapshots_.get()});
    return end_.completed;
  }

  void Finish() override {
    window_.StrokeJoined = end_.strokeJoined != 0;
    window_.Segment = end_.delta;
    // The strip shows the erased background until the next timer tick redraws it.
    window_.StripDirty = true;
    window_.JoinMode = false;
    window_.UndoShown = false;
    // A recovered picture's repaint keeps the indicators its palette was journaled with.
    if (auto recovered = std::exchange(window_.RecoveredPalette, std::nullopt); recovered && withBuffer_) {
      window_.JoinMode = recovered->JoinMode;
      window_.UndoShown = recovered->UndoShown;
      window_.RecoveredStrip = recovered;
    }
    PrimeRecordedCanvas();
  }

 private:
  // A recovered picture shows the strokes still in its point buffer too: the stored records and
  // then the buffer, on one serial replay whose history runs on from the last record.
  bool RunWithBuffer(PixelArray& pixels) {
    DrawingSurface surface(pixels);
    PictureReplay replay({surface, window_.Discs, std::int16_t(window_.Layout.StripTop)}, startJoined_, startSegment_);
    replay.ReplayPicture(*window_.Picture);
    window_.ReplayBuffer(replay);
    end_ = {true, replay.History(), replay.StrokeJoined(), replay.Delta()};
    return true;
  }

  // The take-back display begins from the replay a freshly started window makes on a white
  // client; when this repaint paints what that replay paints, its pixels and end state are
  // taken over.
  bool MayPrime() const {
    const bool freshStart = !startJoined_ && startSegment_ == SegmentDelta{};
    return !withBuffer_ && erased_ && (freshStart || StartsWithAStroke(*window_.Picture));
  }
  void PrimeRecordedCanvas() {
    const bool nothingToKeep = window_.Picture->Count() == 0;
    if (!MayPrime() || !(end_.history == StrokeHistory{}) || nothingToKeep) return;
    if (!window_.Recorded)
      window_.Recorded =
          std::make_unique<RecordedCanvas>(window_.Discs, window_.Layout.StripTop, ClientWidth, ClientHeight);
    window_.Recorded->Prime(*window_.Picture, client_, end_.strokeJoined, end_.delta, std::move(snapshots_));
  }

  ScribbleWindow& window_;
  const PixelArray& client_;
  bool erased_;
  bool withBuffer_;
  bool startJoined_;
  SegmentDelta startSegment_;
  std::unique_ptr<CanvasSnapshots> snapshots_;
  ReplayEnd end_;
};

}  // namespace

std::unique_ptr<RepaintJob> ScribbleWindow::MakeRepaintJob(const PaintInfo& info) {
  StopPlay(false);  // the repaint shows the whole picture
  ComputeLayout();
  return std::make_unique<PictureRepaint>(*this, Host().ClientPixels(), info.erased);
}

void ScribbleWindow::Paint(DrawingSurface& surface, const PaintInfo& info) {
  const std::unique_ptr<RepaintJob> job = MakeRepaintJob(info);
  job->Run(surface.Pixels(), {});
  job->Finish();
}

bool ScribbleWindow::TakesDuringRepaint(const Message& m) const {
  if (m.id == WM_TIMER || m.id == WM_CLOSE) return true;
  if (m.id != WM_COMMAND) return false;
  // A save stores the pending buffer first; with none the picture stays as the replay reads it.
  const bool leavesPicture = Recorder.PointCount() == 0;
  return leavesPicture && (m.wParam == CM_FILESAVE || m.wParam == CM_FILESAVEAS || m.wParam == CM_EXIT);
}

}  // namespace pelluma
