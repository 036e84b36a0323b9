// A take-back shows at once: after a right press in the strip takes the last stroke out of the
// point buffer, the canvas rows are the picture as recorded, exactly what saving it and opening
// it in a fresh window shows; the strip keeps its indicators and is not redrawn.
#include <gtest/gtest.h>

#include <vector>

#include "document/PictureFile.h"
#include "strip/StripWindowFixture.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

constexpr int StripY = 600;

std::vector<PixelArray::Word> CanvasRows(const PixelArray& p) {
  return std::vector<PixelArray::Word>(p.Row(0), p.Row(T));
}

// The canvas a fresh window shows after opening `path`.
std::vector<PixelArray::Word> OpenedCanvas(const std::string& path) {
  WindowHarness other;
  other.Host().QueueChoice(path);
  other.Menu(CM_FILEOPEN);
  EXPECT_EQ(other.Window().Session().Picture->Count() > 0, true) << other.Log();
  return CanvasRows(other.Pixels());
}

// The window's picture as a save would write it now (the buffer as one more record), written
// without touching the window, then opened in a fresh one.
std::vector<PixelArray::Word> RecordedReference(ScribbleWindow& w, const std::string& path) {
  PictureDocument copy;
  w.Session().Picture->ForEach([&](const StrokeRecord& r) { copy.Append(std::make_unique<StrokeRecord>(r)); });
  if (w.Session().Recorder.PointCount() != 0) {
    const StrokePaint& paint = w.Session().Recorder.LoadedPaint();
    copy.Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, w.Session().Recorder.PointBuffer()));
  }
  EXPECT_TRUE(WritePicture(copy, path).Ok());
  return OpenedCanvas(path);
}

struct TakeBack : StripWindow {
  TakeBack() { SetLevel(8, 10); }  // a red mixture for the tubes the presses make

  // A stroke with slot `slot`'s paint through `points` (mouse positions), joined or as dabs.
  void Stroke(int slot, bool joined, const std::vector<std::pair<int, int>>& points) {
    h.LeftClick(MouseX(slot), SwatchRowY);
    if (w.Strip().JoinMode != joined) h.LeftClick(MouseX(WaterSlot), SwatchRowY);
    h.LeftDown(points[0].first, points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i) h.Move(points[i].first, points[i].second);
    h.LeftUp(points.back().first, points.back().second);
  }
  // A zigzag of n points from (x, y).
  void Zigzag(int slot, bool joined, int x, int y, int n, int dx = 3) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < n; ++i) pts.push_back({x + (i * dx) % 900, y + (i % 7) * 4 + (i / 300) * 3});
    Stroke(slot, joined, pts);
  }
  // The take-back, and the canvas it shows compared with the picture saved and opened.
  void TakeBackAndCompare(const std::string& name) {
    const auto live = CanvasRows(p);
    const int repaints = h.Host().Repaints();
    const auto count = w.Session().Recorder.PointCount();
    h.RightDown(MouseX(4), StripY);
    h.RightUp(MouseX(4), StripY);
    ASSERT_LT(w.Session().Recorder.PointCount(), count);
    const auto shown = CanvasRows(p);
    EXPECT_NE(shown, live) << "the stroke taken back is still on the canvas";
    EXPECT_TRUE(shown == RecordedReference(w, name)) << name;
    EXPECT_EQ(h.Host().Repaints(), repaints);
    EXPECT_FALSE(w.Strip().StripDirty);
    EXPECT_TRUE(w.Strip().UndoShown);
  }
};

TEST(TakeBackShows, TheLastBufferedStrokeOverStoredRecordsOfOtherPaints) {
  TakeBack s;
  s.Zigzag(3, true, 40, 40, 30);
  s.Zigzag(12, true, 60, 50, 40);  // another paint: the first block is stored
  s.Zigzag(14, false, 50, 45, 25);
  s.Zigzag(14, true, 70, 60, 30, 2);
  ASSERT_EQ(s.w.Session().Picture->Count(), 2);
  s.TakeBackAndCompare("a.qfo");
  s.TakeBackAndCompare("b.qfo");             // again, from what the first one kept
  EXPECT_TRUE(s.w.Strip().JoinMode);         // the join indicator stays
  EXPECT_EQ(s.At(43, T + 8), PaperOutline);  // the undo indicator's rings
  EXPECT_EQ(s.At(45, T + 10), Paper);
}

TEST(TakeBackShows, WateryAndOnePixelStrokesOverlappingInOrder) {
  TakeBack s;
  s.h.SetUpStrip().Slots[15].Dilution = 5;
  s.h.SetUpStrip().Slots[11].BrushSize = 1;  // the 1-pixel brush fills the stretch between points
  s.Zigzag(15, true, 100, 100, 60, 5);
  s.Zigzag(11, true, 90, 95, 50, 7);
  s.Zigzag(15, true, 95, 98, 60, 4);
  s.Zigzag(11, true, 80, 90, 50, 9);
  s.TakeBackAndCompare("c.qfo");
  s.Zigzag(15, true, 120, 110, 40, 3);
  s.TakeBackAndCompare("d.qfo");
}

TEST(TakeBackShows, TheTailOfAStrokeThatBeganInAStoredRecord) {
  TakeBack s;
  s.Zigzag(13, true, 20, 30, 2500, 1);  // more than a block: its head is a record
  ASSERT_EQ(s.w.Session().Picture->Count(), 1);
  s.TakeBackAndCompare("e.qfo");
  EXPECT_EQ(s.w.Session().Recorder.PointCount(), 1);  // the stroke ended at the stored block
  s.Zigzag(6, true, 30, 80, 30);
  s.TakeBackAndCompare("f.qfo");
}

TEST(TakeBackShows, AfterANewPictureOnlyTheNewOnesRecords) {
  TakeBack s;
  s.Zigzag(3, true, 40, 40, 30);
  s.Zigzag(12, true, 60, 50, 40);
  s.Zigzag(12, true, 70, 55, 40);
  s.TakeBackAndCompare("g.qfo");
  s.h.Host().QueueAnswer(MessageBoxResult::No);
  s.h.Menu(CM_FILENEW);
  s.h.Timer();
  s.Zigzag(5, true, 200, 200, 30);
  s.Zigzag(7, true, 210, 190, 30);
  s.Zigzag(7, true, 220, 180, 30);
  s.TakeBackAndCompare("h.qfo");
}

TEST(TakeBackShows, TheSameAsARealSaveAndOpen) {
  TakeBack s;
  s.Zigzag(16, true, 300, 200, 80, 2);
  s.Zigzag(9, false, 310, 210, 20);
  s.Zigzag(9, true, 320, 190, 50);
  s.h.RightDown(MouseX(4), StripY);
  s.h.RightUp(MouseX(4), StripY);
  const auto shown = CanvasRows(s.p);
  s.h.Host().QueueChoice("saved.qfo");
  s.h.Menu(CM_FILESAVEAS);
  EXPECT_TRUE(shown == OpenedCanvas("saved.qfo"));
}

}  // namespace
}  // namespace pelluma::test
