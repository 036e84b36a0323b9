// The replay of stored records: the point codes, the start dabs, strokes carried over from one
// record to the next, and its agreement with the live painter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/PixelOps.h"
#include "support/SamePixels.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

// The start code lies in the coordinates themselves: the offset is added to both x and y, and the
// replay has to take it off again to find the point. The sum is an int, so it needs the cast, as
// braces refuse a narrowing conversion.
PointEntry JoinedStart(int x, int y) {
  return {std::int16_t(x + JoinedStartOffset), std::int16_t(y + JoinedStartOffset)};
}
PointEntry DabStart(int x, int y) { return {std::int16_t(x + DabStartOffset), std::int16_t(y + DabStartOffset)}; }
PointEntry At(int x, int y) { return {std::int16_t(x), std::int16_t(y)}; }

// Entries beyond those given hold the empty code, so a short list needs no end code of its own.
// The copy does not check bounds: the list must fit in one PointBlock.
std::unique_ptr<StrokeRecord> Record(const StrokePaint& paint, const std::vector<PointEntry>& entries) {
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  std::copy(entries.begin(), entries.end(), points.begin());
  return std::make_unique<StrokeRecord>(paint, paint.BrushSize, points);
}

// The client must stay declared before the replay, since members are initialised in that order and
// the replay is built on the client's target. Successive runs on one object share the canvas, the
// history and the joined state.
struct Replayed {
  Client c;
  PictureReplay replay;
  explicit Replayed(bool strokeJoined = false) : replay(c.Target(), strokeJoined) {}
  Replayed& Run(const PictureDocument& picture) {
    replay.ReplayPicture(picture);
    return *this;
  }
  Replayed& Run(const StrokeRecord& record) {
    replay.ReplayRecord(record);
    return *this;
  }
};

// Takes ownership of the records and appends them in the order given. Callers fill the vector with
// push_back, because an initializer list cannot hand over unique_ptrs.
PictureDocument PictureOf(std::vector<std::unique_ptr<StrokeRecord>> records) {
  PictureDocument picture;
  for (auto& r : records) picture.Append(std::move(r));
  return picture;
}

const StrokePaint Opaque5{0, 200, 0, 0, 5};

TEST(PictureReplay, AnEmptyPictureLeavesTheCanvasAlone) {
  Replayed r;
  r.Run(PictureDocument{});
  EXPECT_TRUE(r.c.Painted().empty());
  EXPECT_EQ(r.replay.History(), StrokeHistory{});
}

TEST(PictureReplay, StartCodesPaintTheFirstDabOnly) {
  for (const PointEntry start : {DabStart(100, 80), JoinedStart(100, 80)}) {
    Replayed one, zero;
    one.Run(*Record({0, 0, 0, 0, 1}, {start, CodeEntry(EndCode)}));
    EXPECT_EQ(one.c.Painted(), (PixelSet{{100, 80}}));
    // Size 0 paints a square of two by two pixels with the point at its top left, not an empty
    // dab.
    zero.Run(*Record({9, 0, 0, 0, 0}, {start, CodeEntry(EndCode)}));
    EXPECT_EQ(zero.c.Painted(), (PixelSet{{100, 80}, {101, 80}, {100, 81}, {101, 81}}));
  }
}

TEST(PictureReplay, AWateryOnePixelDabMixesWithItsRecordsPaint) {
  Replayed r;
  for (int x = 0; x < 2; ++x) r.c.pixels.Set(x, 0, Rgb(200, 100, 0));
  r.Run(*Record({8, 0, 0, 255, 1}, {DabStart(0, 0), CodeEntry(EndCode)}));
  r.Run(*Record({24, 0, 0, 0, 1}, {DabStart(1, 0), CodeEntry(EndCode)}));
  // Dilution 8 gives canvas and paint equal shares: 200 becomes 100, 100 becomes 50, and 0 with
  // 255 becomes 127, truncated. Dilution 24 keeps three quarters of the canvas: 150 and 75. Both
  // records run on one replay, so a mixture kept from the first would show in the second pixel.
  EXPECT_EQ(r.c.At(0, 0), Rgb(100, 50, 127));
  EXPECT_EQ(r.c.At(1, 0), Rgb(150, 75, 0));
}

TEST(PictureReplay, TheStartCodeDecidesWhetherTheStrokeIsJoined) {
  Replayed joined, dabs, twoDabs;
  joined.Run(*Record(Opaque5, {JoinedStart(100, 100), At(200, 100)}));
  EXPECT_TRUE(joined.replay.StrokeJoined());
  EXPECT_NE(joined.c.At(150, 100), White);  // the band between the points
  dabs.Run(*Record(Opaque5, {DabStart(100, 100), At(200, 100)}));
  EXPECT_FALSE(dabs.replay.StrokeJoined());
  EXPECT_EQ(dabs.c.At(150, 100), White);
  EXPECT_EQ(dabs.c.Painted().size(), 42u);  // two dabs of 21
}

TEST(PictureReplay, ARecordWithoutAStartCodeGoesOnWithTheWindowsStrokeJoined) {
  const auto record = Record({0, 0, 0, 0, 1}, {At(100, 100), At(110, 100)});
  Replayed joined(true), dabs(false);
  // Joined, the one-pixel brush covers columns 100 to 110, which is 11 pixels; unjoined, it paints
  // just the two points.
  EXPECT_EQ(joined.Run(*record).c.Painted().size(), 11u);
  EXPECT_EQ(dabs.Run(*record).c.Painted().size(), 2u);
}

TEST(PictureReplay, CodesAreSkippedAndStrokesFollowEachOther) {
  Replayed both, first, second;
  // The second stroke is joined, so a history surviving the end code would paint a band from (130,
  // 100) to (300, 300), and the union of the separate strokes would no longer match.
  both.Run(*Record(Opaque5, {DabStart(100, 100), At(130, 100), CodeEntry(EndCode), JoinedStart(300, 300), At(340, 320),
                             CodeEntry(EndCode)}));
  first.Run(*Record(Opaque5, {DabStart(100, 100), At(130, 100), CodeEntry(EndCode)}));
  second.Run(*Record(Opaque5, {JoinedStart(300, 300), At(340, 320), CodeEntry(EndCode)}));
  PixelSet expected = first.c.Painted();
  const PixelSet more = second.c.Painted();
  expected.insert(more.begin(), more.end());
  EXPECT_EQ(both.c.Painted(), expected);
  EXPECT_EQ(both.replay.History(), StrokeHistory{});  // no continue code: the history ends with the record
}

TEST(PictureReplay, APointAtMinus257EndsItsRecordWhenReadFromAFile) {
  test::ScratchFolder folder;
  const std::vector<PointEntry> head{JoinedStart(100, 100), At(140, 110), At(180, 100)};
  std::vector<PointEntry> marked = head;
  // The points after the marker lie well away from the head, so replaying them would change the
  // canvas.
  marked.insert(marked.end(), {At(-257, 120), At(300, 200), At(400, 250), CodeEntry(EndCode)});
  std::vector<std::unique_ptr<StrokeRecord>> records;
  records.push_back(Record(Opaque5, marked));
  ASSERT_TRUE(WritePicture(PictureOf(std::move(records)), "marked.qfo").Ok());
  const PictureReadResult read = ReadPicture("marked.qfo");
  ASSERT_TRUE(read.Ok());

  Replayed fromFile, cut, whole;
  fromFile.Run(**read);
  cut.Run(*Record(Opaque5, head));
  std::vector<PointEntry> all = head;
  all.insert(all.end(), {At(300, 200), At(400, 250)});
  // This is the control: it shows that the later points do alter the picture, without which the
  // match with the cut stroke would prove little.
  whole.Run(*Record(Opaque5, all));
  EXPECT_TRUE(SamePixels(fromFile.c.pixels, cut.c.pixels, 728));
  EXPECT_FALSE(SamePixels(fromFile.c.pixels, whole.c.pixels, 728));
}

// A long wavy stroke, recorded as the window records it and painted as the live painter does.
struct LongStroke {
  StrokePaint paint;
  // Kept beside the recorded picture so that PaintedLive paints the very points that were
  // recorded.
  std::vector<PointEntry> points;
  PictureDocument picture;

  LongStroke(const StrokePaint& p, int count) : paint(p) {
    for (int i = 0; i < count; ++i) {
      const double t = i * 0.02;
      // The sines keep x within 112 to 912 and y within 54 to 454, with steps of about a dozen
      // pixels at most along either axis.
      points.push_back(At(int(512 + 400 * std::sin(t * 1.3)), int(254 + 200 * std::sin(t * 2.9 + 1))));
    }
    PointRecorder recorder(paint);
    recorder.BeginStroke(picture, paint, true, points[0].x, points[0].y, true);
    for (std::size_t i = 1; i < points.size(); ++i) recorder.AppendPoint(picture, points[i].x, points[i].y);
    recorder.CloseStroke(picture);
    // Puts the points still buffered into the picture; without it the tail of the stroke would be
    // missing from the replay.
    recorder.StoreBuffer(picture);
  }

  // Paints the stroke without any records: the start dab, then one joined step for each further
  // point, on a fresh client.
  PixelArray PaintedLive() const {
    Client c;
    const WateryMix op(MixPaintOf(paint));
    PaintStartDab(c.Target(), paint, op, points[0].x, points[0].y);
    StrokeHistory h;
    h.Restart({points[0].x, points[0].y});
    SegmentDelta delta;
    for (std::size_t i = 1; i < points.size(); ++i) {
      PaintStep(c.Target(), paint, op, true, h, points[i].x, points[i].y, delta);
      // The history moves on only after the step is painted. Done earlier, Prev1 would already be
      // the current point and the step would have no length.
      h.MoveOn({points[i].x, points[i].y});
    }
    return c.pixels;
  }
};

TEST(PictureReplay, AStrokeSplitOverTwoRecordsReplaysAsOneStroke) {
  // One opaque brush of even size and one watery brush of odd size, so both paint families and
  // both parities cross the record boundary.
  for (const StrokePaint paint : {StrokePaint{0, 0, 90, 0, 12}, StrokePaint{6, 0, 0, 200, 7}}) {
    SCOPED_TRACE(int{paint.Dilution});
    const LongStroke stroke(paint, 2100);
    ASSERT_EQ(stroke.picture.Count(), 2);
    ASSERT_EQ(stroke.picture.Record(0).Points[LastPointIndex], CodeEntry(ContinueCode));
    Replayed replayed;
    replayed.Run(stroke.picture);
    EXPECT_TRUE(SamePixels(replayed.c.pixels, stroke.PaintedLive(), 728));

    // The continue code is what carries the history: without it the second record starts afresh.
    Replayed first;
    first.Run(stroke.picture.Record(0));
    const StrokeHistory carried = first.replay.History();
    // Point 2044 is the last one the first record replays, so of the 2100 points, 2045 to 2099 are
    // left for the second.
    EXPECT_EQ(carried.Prev1, (HistoryPoint{stroke.points[2044].x, stroke.points[2044].y}));
    EXPECT_EQ(carried.Prev3, (HistoryPoint{stroke.points[2042].x, stroke.points[2042].y}));
    // Works on a copy, as the stroke is const and its own picture has to keep the continue code.
    auto ended = std::make_unique<StrokeRecord>(stroke.picture.Record(0));
    ended->Points[LastPointIndex] = CodeEntry(EndCode);
    std::vector<std::unique_ptr<StrokeRecord>> records;
    records.push_back(std::move(ended));
    records.push_back(std::make_unique<StrokeRecord>(stroke.picture.Record(1)));
    Replayed cutApart;
    cutApart.Run(PictureOf(std::move(records)));
    EXPECT_FALSE(SamePixels(cutApart.c.pixels, replayed.c.pixels, 728));
  }
}

}  // namespace
}  // namespace pelluma::test
