// The tiled replay passing by what later opaque records paint again: pictures painted over
// many times, in random walks of opaque, watery and 1-pixel brushes with strokes that run on
// over several records, give the serial replay's pixels and end state in any number of tiles,
// at the checkpoints on the way, and on the canvas rows alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "painting/DeepPictures.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/TiledReplay.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

constexpr int Width = 320, Height = 240;
constexpr std::int16_t StripTop = 190;

const PictureDocument& Deep() {
  static const PictureDocument picture = DeepPicture(Width, Height);
  return picture;
}

struct Serial {
  PixelArray pixels{Width, Height};
  PictureReplay replay;
  Serial(const PictureDocument& picture, int records) : replay(Target()) {
    replay.StartPicture();
    for (int r = 0; r < records; ++r) replay.ReplayRecord(picture.Record(r));
  }

 private:
  DrawingSurface surface_{pixels};
  PaintTarget Target() { return {surface_, Discs(), StripTop}; }
};

// Also with tiles split as often as threads that have finished theirs ask (-3, -15: in 3 and 15
// tiles so), whose pieces carry on from the record their tile had reached.
TEST(CoveredReplay, GivesTheSerialPixelsAndStateInAnyNumberOfTiles) {
  for (const std::uint64_t seed : {4242, 7, 99}) {
    const PictureDocument picture = DeepPicture(Width, Height, seed);
    const Serial serial(picture, picture.Count());
    ASSERT_GT(picture.Count(), 1100);  // the long strokes ran on
    for (const int tiles : {1, 2, 3, 7, 15, -3, -15}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", tiles " << tiles);
      PixelArray pixels(Width, Height);
      ReplayControl control;
      control.threads = std::abs(tiles);
      control.splitFreely = tiles < 0;
      const ReplayEnd end = ReplayInTiles(pixels, Discs(), StripTop, picture, false, {}, control);
      EXPECT_GT(end.partlyReplayed, 0);
      EXPECT_TRUE(end.completed);
      EXPECT_TRUE(SamePixels(pixels, serial.pixels));
      EXPECT_EQ(end.history, serial.replay.History());
      EXPECT_EQ(end.strokeJoined, serial.replay.StrokeJoined());
      EXPECT_EQ(end.delta, serial.replay.Delta());
    }
  }
}

// Copies of the canvas after chosen records, put together from the tiles' areas.
class KeptCanvases : public ReplaySnapshots {
 public:
  explicit KeptCanvases(std::vector<int> at) {
    for (int records : at) kept.emplace(records, PixelArray(Width, Height));
  }
  bool Wants(int records) const override { return kept.count(records) != 0; }
  void TakeArea(int records, const PixelArray& pixels, int top, int bottom, int left, int right) override {
    PixelArray& copy = kept.at(records);
    for (int y = top; y < bottom; ++y) std::copy(pixels.Row(y) + left, pixels.Row(y) + right, copy.Row(y) + left);
  }
  void TakeState(int records, const StrokeHistory& history, bool strokeJoined, SegmentDelta delta) override {
    states[records] = {history, strokeJoined, delta};
  }
  struct State {
    StrokeHistory history;
    bool strokeJoined;
    SegmentDelta delta;
  };
  std::map<int, PixelArray> kept;
  std::map<int, State> states;
};

// Also with tiles split as often as threads that have finished theirs ask: the pieces hand over
// their own areas.
TEST(CoveredReplay, KeepsEveryCheckpointOnTheWayWhole) {
  for (const bool splitFreely : {false, true}) {
    KeptCanvases canvases({400, 401, 750});
    ReplayControl control;
    control.threads = 4;
    control.snapshots = &canvases;
    control.splitFreely = splitFreely;
    PixelArray pixels(Width, Height);
    const ReplayEnd end = ReplayInTiles(pixels, Discs(), StripTop, Deep(), false, {}, control);
    EXPECT_GT(end.partlyReplayed, 0);
    for (const auto& [records, copy] : canvases.kept) {
      SCOPED_TRACE(testing::Message() << records << (splitFreely ? " split" : ""));
      const Serial serial(Deep(), records);
      EXPECT_TRUE(SamePixels(copy, serial.pixels));
      const KeptCanvases::State& state = canvases.states.at(records);
      EXPECT_EQ(state.history, serial.replay.History());
      EXPECT_EQ(state.strokeJoined, serial.replay.StrokeJoined());
      EXPECT_EQ(state.delta, serial.replay.Delta());
    }
    EXPECT_TRUE(SamePixels(pixels, Serial(Deep(), Deep().Count()).pixels));
  }
}

TEST(CoveredReplay, OnTheCanvasRowsAloneLeavesTheRowsBelowTheStrip) {
  const Serial serial(Deep(), Deep().Count());
  const PixelArray white(Width, Height);
  const auto whiteBelowStrip = [&](const PixelArray& p) {
    for (int y = StripTop; y < Height; ++y)
      if (!std::equal(p.Row(y), p.Row(y) + Width, white.Row(y))) return false;
    return true;
  };
  ASSERT_FALSE(whiteBelowStrip(serial.pixels)) << "strokes reach below the strip";
  for (const int tiles : {1, 5}) {
    SCOPED_TRACE(tiles);
    PixelArray pixels(Width, Height);
    ReplayControl control;
    control.threads = tiles;
    control.canvasRowsOnly = true;
    ReplayInTiles(pixels, Discs(), StripTop, Deep(), false, {}, control);
    EXPECT_TRUE(SamePixels(pixels, serial.pixels, StripTop));
    EXPECT_TRUE(whiteBelowStrip(pixels));
  }
}

}  // namespace
}  // namespace pelluma::test
