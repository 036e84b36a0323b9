// Strokes through the window: the press that starts them, the steps of the drag with either
// button, and a right drag that comes onto the canvas from the strip.
#include <gtest/gtest.h>

#include "painting/CanvasFixture.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

PointEntry Start(int x, int y, bool joined) {
  const int offset = joined ? JoinedStartOffset : DabStartOffset;
  return {std::int16_t(x + offset), std::int16_t(y + offset)};
}

using CanvasPress = CanvasWindow;

TEST_F(CanvasPress, ALeftPressWithAOnePixelBrushPaintsOnePixelAndRecordsTheStart) {
  h.SetUpStrip().Slots[6].BrushSize = 1;
  h.LeftDown(200, 150);
  EXPECT_EQ(CanvasPainted(), (PixelSet{{201, 151}}));
  EXPECT_EQ(At(201, 151), Rgb(0, 255, 0));
  EXPECT_EQ(w.Session().Recorder.PointCount(), 1);
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[0], Start(201, 151, false));
  EXPECT_EQ(w.Session().Recorder.BufferFromLeft(), 1);
  EXPECT_EQ(w.Stroke().History.Prev1, (HistoryPoint{201, 151}));
  EXPECT_EQ(w.Stroke().History.Prev2, HistoryPoint{});
  EXPECT_EQ(w.Stroke().History.Prev3, HistoryPoint{});
  EXPECT_EQ(w.Stroke().LeftPainting, 1);
  EXPECT_EQ(w.Session().Modified, 1);
  EXPECT_EQ(w.Strip().LevelColumn, 100);
  EXPECT_EQ(w.Strip().Slots[0].BrushSize, w.Strip().Slots[0].Level);
  h.LeftUp(200, 150);
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[1], CodeEntry(EndCode));
  EXPECT_EQ(w.Stroke().History.Prev1, HistoryPoint{});
}

TEST_F(CanvasPress, ARightPressPaintsWithTheMixtureAtTheSizeOfItsLevelBar) {
  h.SetUpStrip().Slots[0] = {0, 10, 20, 30, 98, 5, 5};
  h.SetUpStrip().JoinMode = true;
  h.RightDown(300, 200);
  EXPECT_EQ(CanvasPainted().size(), 21u);  // the dab of size 5
  EXPECT_EQ(At(301, 201), Rgb(10, 20, 30));
  EXPECT_EQ(w.Strip().Slots[0].BrushSize, 5);
  EXPECT_EQ(w.Strip().CurrentSlot, 6);
  EXPECT_TRUE(w.Stroke().StrokeJoined);
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[0], Start(301, 201, true));
  EXPECT_EQ(w.Session().Recorder.LoadedPaint(), (StrokePaint{0, 10, 20, 30, 5}));
  EXPECT_EQ(w.Session().Recorder.BufferFromLeft(), 0);
}

TEST_F(CanvasPress, AWateryFirstDabMixesEvenWhileTheStripIsDirty) {
  ASSERT_EQ(w.Strip().StripDirty, 1);
  h.SetUpStrip().CurrentSlot = 12;  // watery cyan, dilution 1
  h.SetUpStrip().Slots[12].BrushSize = 3;
  h.LeftDown(100, 100);
  EXPECT_EQ(CanvasPainted().size(), 5u);
  EXPECT_EQ(At(101, 101), Rgb(28, 255, 255));  // (255 + 0) div 9 on red
}

TEST_F(CanvasPress, APressOnTheStripsTopRowShowsOnlyTheRowsAboveIt) {
  h.SetUpStrip().Slots[6].BrushSize = 5;
  h.LeftDown(MouseX(25), SwatchRowY);     // right of the last tube the strip is the canvas's edge
  EXPECT_EQ(CanvasPainted().size(), 8u);  // rows of 3 and 5 above row 508
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[0], Start(MouseX(25) + 1, Strip, false));
}

using PaintingStep = CanvasWindow;

TEST_F(PaintingStep, AnOpaqueMoveBeforeTheStripIsDrawnIsRecordedButNotPainted) {
  h.SetUpStrip().JoinMode = true;
  h.SetUpStrip().Slots[6].BrushSize = 9;
  h.LeftDown(100, 100);
  const PixelSet firstDab = CanvasPainted();
  h.Move(150, 100);
  EXPECT_EQ(CanvasPainted(), firstDab);
  EXPECT_EQ(w.Session().Recorder.PointCount(), 2);
  EXPECT_EQ(w.Session().Recorder.PointBuffer()[1], (PointEntry{151, 101}));
  EXPECT_EQ(w.Stroke().History.Prev1, (HistoryPoint{151, 101}));
  EXPECT_EQ(w.Stroke().History.Prev2, (HistoryPoint{101, 101}));
  h.LeftUp(150, 100);
  h.Timer();  // the strip is drawn: opaque steps paint again
  h.LeftDown(100, 100);
  h.Move(150, 100);
  EXPECT_EQ(At(130, 101), Rgb(0, 255, 0));
}

TEST_F(PaintingStep, ALeftStepTakesTheMixturesBrushSizeFromItsLevel) {
  h.Timer();
  h.LeftDown(100, 100);
  h.SetUpStrip().Slots[0].Level = 33;
  h.Move(120, 100);
  EXPECT_EQ(w.Strip().Slots[0].BrushSize, 33);
  EXPECT_EQ(w.Session().Modified, 1);
  EXPECT_EQ(w.Strip().LevelColumn, 100);
  EXPECT_EQ(w.Stroke().LeftPainting, 1);
}

TEST_F(PaintingStep, ARightDragPaintsWithTheMixtureAndKeepsTheSelection) {
  h.Timer();
  h.SetUpStrip().JoinMode = true;
  h.SetUpStrip().Slots[0] = {0, 10, 20, 30, 98, 7, 7};
  h.RightDown(100, 100);
  h.Move(200, 120);
  h.Move(300, 100);
  EXPECT_EQ(At(150, 111), Rgb(10, 20, 30));
  EXPECT_EQ(At(250, 111), Rgb(10, 20, 30));
  EXPECT_EQ(w.Strip().CurrentSlot, 6);
  EXPECT_EQ(w.Session().Recorder.PointCount(), 3);
  EXPECT_EQ(w.Stroke().History.Prev3, (HistoryPoint{101, 101}));
  h.RightUp(300, 100);
}

TEST_F(PaintingStep, AReplacedTubePaintsWithItsNewPaint) {
  // Two dabs over the same white, before and after the slot's paint changes: the second must
  // not come from the memo's entry for the old paint.
  h.SetUpStrip().CurrentSlot = 12;
  h.SetUpStrip().Slots[12].BrushSize = 1;
  h.LeftDown(100, 100);
  h.LeftUp(100, 100);
  EXPECT_EQ(At(101, 101), Rgb(28, 255, 255));
  h.SetUpStrip().Slots[12].Red = 255;
  h.SetUpStrip().Slots[12].Green = 0;
  h.LeftDown(110, 100);
  h.LeftUp(110, 100);
  EXPECT_EQ(At(111, 101), Rgb(255, 28, 255));
}

TEST_F(PaintingStep, ARepaintDuringAStrokeRedrawsOnlyStoredRecordsAndEndsJoining) {
  h.Timer();
  h.SetUpStrip().JoinMode = true;
  h.LeftDown(100, 100);
  h.Move(200, 100);
  h.Repaint();
  EXPECT_TRUE(CanvasPainted().empty());  // the stroke is still all in the point buffer
  EXPECT_FALSE(w.Strip().JoinMode);
  EXPECT_EQ(w.Strip().UndoShown, 0);
  EXPECT_EQ(w.Strip().StripDirty, 1);
  EXPECT_EQ(w.Stroke().History.Prev1, (HistoryPoint{201, 101}));  // the stroke in progress keeps its history
  EXPECT_EQ(w.Session().Recorder.PointCount(), 2);
}

using StripDrag = CanvasWindow;

// A right press on a basic tube places nothing and takes back the buffered stroke; the drag
// then comes onto the canvas.
TEST_F(StripDrag, ARightDragFromTheStripStartsAStrokeAtItsFirstPointOnTheCanvas) {
  for (const bool joined : {false, true}) {
    SCOPED_TRACE(joined);
    h.Timer();
    h.SetUpStrip().JoinMode = joined;
    h.SetUpStrip().Slots[0] = {3, 200, 0, 100, 98, 9, 9};
    const int records = w.Session().Picture->Count();
    h.RightDown(MouseX(3), 600);
    ASSERT_EQ(w.Stroke().TubeRefused, 1);
    h.Move(MouseX(3), 610);  // still in the strip: nothing
    EXPECT_EQ(w.Session().Recorder.PointCount(), 0);
    h.Move(100, 400);
    EXPECT_EQ(w.Stroke().TubeRefused, 0);
    ASSERT_EQ(w.Session().Recorder.PointCount(), 1);
    EXPECT_EQ(w.Session().Recorder.PointBuffer()[0], Start(101, 401, joined));
    EXPECT_EQ(w.Session().Recorder.LoadedPaint(), (StrokePaint{3, 200, 0, 100, 9}));
    EXPECT_EQ(w.Session().Recorder.BufferFromLeft(), 0);
    EXPECT_NE(At(101, 401), White);  // the first dab
    EXPECT_EQ(w.Stroke().History.Prev1, (HistoryPoint{101, 401}));
    h.Move(160, 380);
    h.Move(220, 700);  // below the canvas: pulled back to its bottom row now that no tube press holds
    EXPECT_EQ(w.Session().Recorder.PointBuffer()[2], (PointEntry{221, Strip}));
    h.RightUp(220, 700);
    h.SetUpSession().StoreBuffer();
    EXPECT_EQ(w.Session().Picture->Count(), records + 1);

    const PixelArray live = h.Pixels();
    h.Repaint();
    EXPECT_TRUE(SamePixels(h.Pixels(), live, Strip));
  }
}

}  // namespace
}  // namespace pelluma::test
