// Where the frames fall: equal shares of the painted points, inside strokes too.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/PointRecorder.h"
#include "timelapse/FramePlan.h"

namespace pelluma::test {
namespace {

// One stroke per entry of `points`, each of that many painted points.
PictureDocument StrokesOf(const std::vector<int>& points) {
  PictureDocument picture;
  PointRecorder recorder;
  for (int n : points) {
    recorder.BeginStroke(picture, {0, 0, 0, 0, 3}, true, 50, 50, true);
    for (int i = 1; i < n; ++i) recorder.AppendPoint(picture, 50 + i % 7, 50);
    recorder.CloseStroke(picture);
  }
  recorder.StoreBuffer(picture);
  return picture;
}

using Plan = std::vector<std::int64_t>;

TEST(FramePlan, FramesFallAtEqualSharesOfThePaintedPoints) {
  struct Case {
    std::vector<int> strokes;
    std::int64_t frames;
    Plan plan;
  };
  const Case cases[] = {
      {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 5, {20, 40, 60, 80, 100}},
      {{1, 1, 1, 1, 1, 1}, 4, {2, 3, 5, 6}},
      // A long stroke takes the time it took: two frames fall inside it.
      {{1, 100, 1, 1}, 3, {35, 69, 103}},
      {{3, 1, 1, 1, 1}, 1, {7}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanFrames(StrokesOf(c.strokes), c.frames), c.plan) << c.frames;
  // Three strokes of 460 points in 10 s at 25 frames a second: 250 frames, every one a step on.
  const Plan three = PlanFrames(StrokesOf({150, 160, 150}), 250);
  ASSERT_EQ(three.size(), 250u);
  EXPECT_EQ(three.front(), 2);
  EXPECT_EQ(three[99], 184);
  EXPECT_EQ(three.back(), 460);
  EXPECT_TRUE(std::is_sorted(three.begin(), three.end()));
  EXPECT_EQ(std::adjacent_find(three.begin(), three.end()), three.end());
}

TEST(FramePlan, FewerPaintedPointsThanFramesGiveOneFramePerPoint) {
  EXPECT_EQ(PlanFrames(StrokesOf({4, 2}), 250), (Plan{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PlanFrames(StrokesOf({4, 2}), 6), (Plan{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PlanFrames(StrokesOf({4, 900, 2}), 3), (Plan{302, 604, 906}));
  EXPECT_EQ(PlanFrames(PictureDocument{}, 250), (Plan{0}));  // still one frame: the empty canvas
}

TEST(FramePlan, AStrokeCarriedOverAFullRecordIsOneStroke) {
  const PictureDocument picture = StrokesOf({5000, 10});
  ASSERT_EQ(picture.Count(), 3);
  const StrokeTally tally = TallyStrokes(picture);
  EXPECT_EQ(tally.strokes, 2);
  EXPECT_EQ(tally.paintedPoints, 5010);
  EXPECT_EQ(PlanFrames(picture, 2), (Plan{2505, 5010}));
}

}  // namespace
}  // namespace pelluma::test
