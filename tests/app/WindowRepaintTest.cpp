// The window's repaint replays the picture on every core exactly as the serial replay does and
// leaves the same state; a repaint of a freshly started window primes the take-back display.
#include <gtest/gtest.h>

#include <memory>

#include "app/RecordedCanvas.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/RandomPictures.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;
using pelluma::test::ScratchFolder;
using pelluma::test::WindowHarness;

// Pictures `first` .. `first + count - 1` of the random set, one after the other.
std::unique_ptr<PictureDocument> JoinedPictures(int first, int count) {
  auto picture = std::make_unique<PictureDocument>();
  for (int seed = first; seed < first + count; ++seed) {
    const RandomPicture p = MakeRandomPicture(std::uint64_t(seed));
    for (int i = 0; i < p.picture.Count(); ++i) picture->Append(std::make_unique<StrokeRecord>(p.picture.Record(i)));
  }
  return picture;
}

// The same with a last record that ends its stroke, so that the replay leaves no history.
std::unique_ptr<PictureDocument> ClosedPictures(int first, int count) {
  auto picture = JoinedPictures(first, count);
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  points[0] = {std::int16_t(300 + JoinedStartOffset), std::int16_t(200 + JoinedStartOffset)};
  points[1] = {310, 205};
  points[2] = CodeEntry(EndCode);
  const StrokePaint paint{0, 10, 120, 200, 9};
  picture->Append(std::make_unique<StrokeRecord>(paint, paint.BrushSize, points));
  return picture;
}

bool SameRows(const PixelArray& a, const PixelArray& b, int rows) {
  for (int y = 0; y < rows; ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  return true;
}

TEST(WindowRepaint, EqualsTheSerialReplayAndLeavesItsState) {
  ScratchFolder folder;
  for (int k = 0; k < 12; ++k) {
    WindowHarness h;
    ScribbleWindow& w = h.Window();
    const RandomPicture start = MakeRandomPicture(std::uint64_t(9000 + k));
    h.SetUpSession().Picture = JoinedPictures(40 * k, 1 + 3 * k);
    h.SetUpStroke().StrokeJoined = start.strokeJoined;
    h.SetUpStroke().Segment = {start.segmentDx, start.segmentDy};
    h.SetUpStrip().JoinMode = h.SetUpStrip().UndoShown = true;
    const StrokeHistory liveHistory = w.Stroke().History;

    Client serial;
    PictureReplay replay(serial.Target(), start.strokeJoined, w.Stroke().Segment);
    replay.ReplayPicture(*w.Session().Picture);

    h.Repaint();
    // The rows below the strip stay erased for the strip's redraw at the next tick.
    EXPECT_TRUE(SameRows(h.Pixels(), serial.pixels, Strip)) << "picture " << k;
    const PixelArray erased(serial.pixels.Width(), serial.pixels.Height());
    for (int y = Strip; y < erased.Height(); ++y)
      EXPECT_TRUE(std::equal(erased.Row(y), erased.Row(y) + erased.Width(), h.Pixels().Row(y))) << k << " row " << y;
    EXPECT_EQ(w.Stroke().StrokeJoined, replay.StrokeJoined()) << k;
    EXPECT_EQ(w.Stroke().Segment, replay.Delta()) << k;
    EXPECT_EQ(w.Stroke().History, liveHistory) << k;
    EXPECT_TRUE(w.Strip().StripDirty);
    EXPECT_FALSE(w.Strip().JoinMode);
    EXPECT_FALSE(w.Strip().UndoShown);
  }
}

TEST(WindowRepaint, AFreshWindowsRepaintPrimesTheTakeBackDisplayOnlyThen) {
  ScratchFolder folder;
  WindowHarness fresh;
  fresh.SetUpSession().Picture = ClosedPictures(0, 30);
  fresh.Repaint();
  EXPECT_NE(fresh.Window().Session().Recorded, nullptr);

  WindowHarness carriedOn;  // a repaint from another state is not the take-back display's start
  carriedOn.SetUpSession().Picture = ClosedPictures(0, 30);
  carriedOn.SetUpStroke().StrokeJoined = true;
  carriedOn.Repaint();
  EXPECT_EQ(carriedOn.Window().Session().Recorded, nullptr);
}

// A display primed from the replay shows, with records stored later and a buffer on top, what
// one that replays every record itself shows.
TEST(RecordedCanvasPriming, ShowsWhatTheFullReplayShows) {
  int primed = 0;
  for (int k = 0; k < 20; ++k) {
    PictureDocument picture;
    const auto first = JoinedPictures(100 * k, 1 + k);
    first->ForEach([&](const StrokeRecord& r) { picture.Append(std::make_unique<StrokeRecord>(r)); });
    Client replayed;
    PictureReplay replay(replayed.Target());
    replay.ReplayPicture(picture);
    if (!(replay.History() == StrokeHistory{})) continue;  // the display is not primed then
    ++primed;

    RecordedCanvas primedCanvas(Discs(), Strip, 1024, 728), fullCanvas(Discs(), Strip, 1024, 728);
    primedCanvas.Prime(picture, replayed.pixels, replay.StrokeJoined(), replay.Delta());
    const auto later = JoinedPictures(100 * k + 50, 2);
    later->ForEach([&](const StrokeRecord& r) { picture.Append(std::make_unique<StrokeRecord>(r)); });
    PointRecorder recorder;
    PictureRandom r{std::uint64_t(k)};
    const StrokePaint paint = RandomPaint(r);
    recorder.BeginStroke(picture, paint, true, r.In(0, 1023), r.In(0, 507), k % 2 == 0);
    for (int i = 0; i < 20; ++i) recorder.AppendPoint(picture, r.In(0, 1023), r.In(0, 507));

    Client a, b;
    primedCanvas.Show(picture, recorder, a.pixels);
    fullCanvas.Show(picture, recorder, b.pixels);
    EXPECT_TRUE(SameRows(a.pixels, b.pixels, Strip)) << "picture " << k;
  }
  EXPECT_GT(primed, 10);
}

}  // namespace
}  // namespace pelluma::test
