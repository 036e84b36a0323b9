// The zoom steps: sizes on screen, the client pixel under a screen point, the step that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/Zoom.h"

namespace pelluma::test {
namespace {

TEST(ZoomSteps, AreTheViewMenusPercentagesAsExactFractions) {
  std::vector<int> percents;
  for (const ZoomStep& s : ZoomSteps) percents.push_back(s.Percent());
  EXPECT_EQ(percents, (std::vector<int>{50, 67, 75, 100, 150, 200, 300}));
  EXPECT_EQ(ZoomSteps[ActualSizeStep].Percent(), 100);
  EXPECT_TRUE(ZoomSteps[5].Whole());
  EXPECT_FALSE(ZoomSteps[4].Whole());
}

TEST(ZoomSteps, MapEveryScreenPointBackToTheClientPixelUnderIt) {
  for (const ZoomStep& s : ZoomSteps) {
    EXPECT_EQ(ZoomedLength(1024, s), (1024 * s.shown + s.client - 1) / s.client);
    // A screen pixel maps to the client pixel its left edge lies in; when enlarged, every
    // client pixel is reached.
    std::vector<bool> reached(40, false);
    for (int shown = 0; shown < ZoomedLength(40, s); ++shown) {
      const int c = ClientPixelAt(shown, s);
      EXPECT_TRUE(c * s.shown <= shown * s.client && shown * s.client < (c + 1) * s.shown) << s.Percent();
      reached[std::size_t(c)] = true;
    }
    if (s.shown >= s.client) {
      EXPECT_EQ(std::count(reached.begin(), reached.end(), false), 0) << s.Percent();
    }
    // The last screen pixel shows the client's last pixels; one left of the client is outside it.
    EXPECT_LE(ClientPixelAt(ZoomedLength(1024, s) - 1, s), 1023) << s.Percent();
    EXPECT_GE(ClientPixelAt(ZoomedLength(1024, s) - 1, s), 1023 - s.client / s.shown) << s.Percent();
    EXPECT_LT(ClientPixelAt(-1, s), 0) << s.Percent();
  }
  const ZoomStep twoThirds = ZoomSteps[1];
  EXPECT_EQ(ClientPixelAt(2, twoThirds), 3);
  EXPECT_EQ(ClientPixelAt(2.99, twoThirds), 4);
  EXPECT_EQ(ClientPixelAt(41, ZoomSteps[5]), 20);
  EXPECT_EQ(ClientPixelAt(3 * 25, ZoomSteps[2]), 100);
}

TEST(ZoomSteps, StartAtActualSizeWhenTheWindowFitsElseAtTheLargestStepThatDoes) {
  const struct {
    int width, height, percent;
  } screens[] = {
      {1920, 1050, 100}, {1280, 900, 100}, {1366, 738, 75}, {1024, 738, 75},
      {800, 600, 67},    {640, 480, 50},   {300, 200, 50},
  };
  for (const auto& s : screens) {
    const int step = StepThatFits(1024, 728, 8, 60, s.width, s.height);
    EXPECT_EQ(ZoomSteps[std::size_t(step)].Percent(), s.percent) << s.width << " x " << s.height;
  }
  // Fit to Screen may also enlarge.
  EXPECT_EQ(ZoomSteps[std::size_t(StepThatFits(1024, 728, 8, 60, 3840, 2100, 6))].Percent(), 200);
}

}  // namespace
}  // namespace pelluma::test
