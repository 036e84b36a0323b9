// The window's repaint: the layout recomputed and the picture replayed on the client, on every
// core. The replay is a job, so that a host may run it away from the window's thread.
#include <utility>

#include "app/ScribbleWindow.h"
#include "painting/TiledReplay.h"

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
// window takes only what TakesDuringRepaint lets through; its end is handed to the stroke in
// progress, the strip and the session's recorded canvas.
class PictureRepaint : public RepaintJob {
 public:
  // `client` is the window's client, which holds the job's pixels by the time of Finish.
  PictureRepaint(const DiscTable& discs, PaletteStrip& strip, StrokeInProgress& stroke, DocumentSession& session,
                 const PixelArray& client, bool erased)
      : discs_(discs),
        strip_(strip),
        stroke_(stroke),
        session_(session),
        stripTop_(std::int16_t(strip.Layout.StripTop)),
        client_(client),
        erased_(erased),
        withBuffer_(std::exchange(session.ShowBufferOnRepaint, false)),
        startJoined_(stroke.StrokeJoined),
        startSegment_(stroke.Segment) {
    // A replay that can prime the recorded canvas leaves it checkpoints on the way.
    if (MayPrime() && Picture().Count() > 0) {
      snapshots_ = RecordedCanvas::PlanSnapshots(Picture().Count(), stripTop_);
      ++session_.PrimingRepaints;
      priming_ = true;
    }
  }
  ~PictureRepaint() override {
    if (priming_) --session_.PrimingRepaints;
  }
  PictureRepaint(const PictureRepaint&) = delete;
  PictureRepaint& operator=(const PictureRepaint&) = delete;

  bool Instant() const override { return Picture().Count() == 0 && !withBuffer_; }

  bool Run(PixelArray& pixels, const RepaintControl& control) override {
    if (withBuffer_) return RunWithBuffer(pixels);
    // The replay keeps its own history; the window's Prev1 to Prev3 and the point buffer are
    // left to a stroke that may be in progress.
    // The rows below StripTop are left to the strip's redraw at the next tick (Finish).
    end_ = ReplayInTiles(pixels, discs_, stripTop_, Picture(), startJoined_, startSegment_,
                         ReplayControl{control.progress, control.cancel, 0, snapshots_.get(), true});
    return end_.completed;
  }

  void Finish() override {
    stroke_.StrokeJoined = end_.strokeJoined;
    stroke_.Segment = end_.delta;
    // The strip shows the erased background until the next timer tick redraws it.
    strip_.ClearIndicators();
    // A recovered picture's repaint keeps the indicators its palette was journaled with.
    if (auto recovered = std::exchange(session_.RecoveredPalette, std::nullopt); recovered && withBuffer_) {
      strip_.JoinMode = recovered->JoinMode;
      strip_.UndoShown = recovered->UndoShown;
      session_.RecoveredStrip = recovered;
    }
    PrimeRecordedCanvas();
  }

 private:
  // The session's current picture; the host lets nothing replace it while the job runs.
  const PictureDocument& Picture() const { return *session_.Picture; }

  // A recovered picture shows the strokes still in its point buffer too: the stored records and
  // then the buffer, as a save would store it, on one serial replay whose history runs on from
  // the last record.
  bool RunWithBuffer(PixelArray& pixels) {
    DrawingSurface surface(pixels);
    PictureReplay replay({surface, discs_, stripTop_}, startJoined_, startSegment_);
    replay.ReplayPicture(Picture());
    if (const auto pending = session_.Recorder.PendingRecord()) replay.ReplayRecord(*pending);
    end_ = {true, replay.History(), replay.StrokeJoined(), replay.Delta()};
    return true;
  }

  // The take-back display begins from the replay a freshly started window makes on a white
  // client; when this repaint paints what that replay paints, its pixels and end state are
  // taken over.
  bool MayPrime() const {
    const bool freshStart = !startJoined_ && startSegment_ == SegmentDelta{};
    return !withBuffer_ && erased_ && (freshStart || StartsWithAStroke(Picture()));
  }
  void PrimeRecordedCanvas() {
    const bool nothingToKeep = Picture().Count() == 0;
    if (!MayPrime() || !(end_.history == StrokeHistory{}) || nothingToKeep) return;
    session_.RecordedCanvasOn(discs_, stripTop_)
        .Prime(Picture(), client_, end_.strokeJoined, end_.delta, std::move(snapshots_));
  }

  const DiscTable& discs_;
  PaletteStrip& strip_;
  StrokeInProgress& stroke_;
  DocumentSession& session_;
  std::int16_t stripTop_;
  const PixelArray& client_;
  bool erased_;
  bool withBuffer_;
  bool startJoined_;
  SegmentDelta startSegment_;
  std::unique_ptr<CanvasSnapshots> snapshots_;
  bool priming_ = false;  // counted in the session's PrimingRepaints
  ReplayEnd end_;
};

}  // namespace

std::unique_ptr<RepaintJob> ScribbleWindow::MakeRepaintJob(const PaintInfo& info) {
  StopPlay(false);  // the repaint shows the whole picture
  strip_.ComputeLayout(Attr.width, Attr.height);
  return std::make_unique<PictureRepaint>(discs_, strip_, stroke_, session_, Host().ClientPixels(), info.erased);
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
  const bool leavesPicture = session_.Recorder.PointCount() == 0;
  return leavesPicture && (m.wParam == CM_FILESAVE || m.wParam == CM_FILESAVEAS || m.wParam == CM_EXIT);
}

}  // namespace pelluma
