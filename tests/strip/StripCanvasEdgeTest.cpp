// Right of the last tube the strip acts as the canvas's bottom edge: a left press there starts
// a stroke on row StripTop instead of acting on the strip.
#include <gtest/gtest.h>

#include "strip/StripWindowFixture.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

TEST(StripCanvasEdge, ALeftPressRightOfTheLastTubeStartsAStrokeOnRowStripTop) {
  for (int mouseY : {SwatchRowY, LevelY(20)}) {
    SCOPED_TRACE(mouseY);
    StripWindow s;
    const SlotArray slots = s.w.Strip().Slots;
    const auto strip = s.StripPixels();
    const int x = MouseX(18) + 1;
    s.h.LeftDown(MouseX(18), mouseY);
    // Nothing of the strip changes: no level, no selection, and the dab skips the strip's rows.
    EXPECT_EQ(s.w.Strip().Slots, slots);
    EXPECT_EQ(s.w.Strip().CurrentSlot, 6);
    EXPECT_EQ(s.w.Strip().MarkedSlot, 6);
    EXPECT_TRUE(strip == s.StripPixels());
    // The stroke: slot 6's green dab of 17 centred on (x, StripTop), only its upper half shows.
    EXPECT_TRUE(s.w.Stroke().LeftPainting);
    EXPECT_EQ(s.w.Strip().LevelColumn, LevelColumnPainting);
    EXPECT_EQ(s.w.Session().Recorder.Recording(), 1);
    ASSERT_EQ(s.w.Session().Recorder.PointCount(), 1);
    EXPECT_EQ(s.w.Session().Recorder.PointBuffer()[0],
              (PointEntry{std::int16_t(x + DabStartOffset), std::int16_t(T + DabStartOffset)}));
    EXPECT_EQ(s.At(x, T - 1), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(x, T - 8), Rgb(0, 255, 0));
    EXPECT_EQ(s.At(x, T - 9), White);
    s.h.LeftUp(MouseX(18), mouseY);
  }
}

}  // namespace
}  // namespace pelluma::test
