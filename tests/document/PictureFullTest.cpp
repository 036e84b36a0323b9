// A picture of 16380 records takes no more: recording stops, and nothing recorded is lost.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/PointRecorder.h"

namespace pelluma::test {
namespace {

// Brings a picture to its last free record and checks what may take that record: a full block, a
// change of paint, a release on the last entry or a plain store. The fixture starts one record
// short of full, and these four tests end in ExpectRecordingStopped, because the recorder must
// stop once the picture is full. The last test fills the picture separately and checks that a
// refused buffer survives.
constexpr StrokePaint Blue{0, 0, 0, 255, 3};
constexpr StrokePaint Green{0, 0, 255, 0, 3};

class FullPicture : public ::testing::Test {
 protected:
  void SetUp() override { test::AppendNumberedRecords(picture, LargestPictureCapacity - 1); }
  // A press and moves until the buffer holds all 2045 entries it can.
  void FillBuffer() {
    ASSERT_EQ(rec.BeginStroke(picture, Blue, true, 10, 10, true), RecordOutcome::Ok);
    // The press is entry 0 and the moves are entries 1 to 2044, which leaves only entry 2045, kept
    // for a code.
    for (int i = 1; i < LastPointIndex; ++i) ASSERT_EQ(rec.AppendPoint(picture, 10 + i % 900, 10), RecordOutcome::Ok);
  }
  void ExpectEarlierRecordsUntouched() const {
    // A numbered record carries its index in its first point, so 8000 reads (0, 2) and a shifted
    // or overwritten record shows.
    for (int i : {0, 1, 8000, LargestPictureCapacity - 2})
      EXPECT_EQ(picture.Record(i).Points[0],
                (PointEntry{static_cast<std::int16_t>(i % 4000), static_cast<std::int16_t>(i / 4000)}));
  }
  void ExpectRecordingStopped() {
    EXPECT_EQ(rec.Recording(), 0);
    EXPECT_EQ(rec.PointCount(), 0);
    EXPECT_EQ(rec.AppendPoint(picture, 5, 5), RecordOutcome::PictureFull);
    EXPECT_EQ(rec.BeginStroke(picture, Green, false, 5, 5, false), RecordOutcome::PictureFull);
    // With recording off a release still returns Ok but writes nothing, so the count stays 0.
    EXPECT_EQ(rec.CloseStroke(picture), RecordOutcome::Ok);
    EXPECT_EQ(rec.PointCount(), 0);
    EXPECT_EQ(rec.Recording(), 0);
    EXPECT_EQ(picture.Count(), LargestPictureCapacity);
  }

  PictureDocument picture;
  PointRecorder rec;
};

TEST_F(FullPicture, FullBlockTakesTheLastRecordClosedAndTheNextPointIsRefused) {
  FillBuffer();
  // This point finds no entry left, so the block is stored first and takes the last record; only
  // then is the point refused.
  EXPECT_EQ(rec.AppendPoint(picture, 600, 70), RecordOutcome::PictureFull);
  ASSERT_EQ(picture.Count(), LargestPictureCapacity);
  const StrokeRecord& last = picture.Record(LargestPictureCapacity - 1);
  EXPECT_EQ(last.Paint, Blue);
  EXPECT_EQ(last.Points[0], (PointEntry{10 + 0x1000, 10 + 0x1000}));
  EXPECT_EQ(last.Points[2044], (PointEntry{10 + 2044 % 900, 10}));
  // No record follows for the stroke to go on in, so it ends here.
  EXPECT_EQ(last.Points[LastPointIndex], CodeEntry(EndCode));
  ExpectEarlierRecordsUntouched();
  ExpectRecordingStopped();
}

TEST_F(FullPicture, ChangeOfPaintTakesTheLastRecordAndTheNewStrokeIsRefused) {
  ASSERT_EQ(rec.BeginStroke(picture, Blue, true, 10, 10, true), RecordOutcome::Ok);
  rec.AppendPoint(picture, 11, 10);
  rec.CloseStroke(picture);
  // The Blue buffer is stored before the Green press is refused, so the finished stroke is not
  // lost.
  EXPECT_EQ(rec.BeginStroke(picture, Green, true, 50, 50, true), RecordOutcome::PictureFull);
  ASSERT_EQ(picture.Count(), LargestPictureCapacity);
  const StrokeRecord& last = picture.Record(LargestPictureCapacity - 1);
  EXPECT_EQ(last.Paint, Blue);
  EXPECT_EQ(last.Points[2], CodeEntry(EndCode));
  EXPECT_EQ(last.Points[3], CodeEntry(EmptyCode));
  ExpectRecordingStopped();
}

TEST_F(FullPicture, ReleaseOnTheLastEntryTakesTheLastRecordAndTheNextPressIsRefused) {
  FillBuffer();
  // The end code goes into entry 2045 and the block is stored at once, so the release succeeds
  // although the picture is full afterwards.
  EXPECT_EQ(rec.CloseStroke(picture), RecordOutcome::Ok);
  ASSERT_EQ(picture.Count(), LargestPictureCapacity);
  EXPECT_EQ(picture.Record(LargestPictureCapacity - 1).Points[LastPointIndex], CodeEntry(EndCode));
  ExpectRecordingStopped();
}

TEST_F(FullPicture, StoringBeforeASaveTakesTheLastRecord) {
  ASSERT_EQ(rec.BeginStroke(picture, Blue, true, 10, 10, true), RecordOutcome::Ok);
  rec.CloseStroke(picture);
  EXPECT_EQ(rec.StoreBuffer(picture), RecordOutcome::Ok);
  ASSERT_EQ(picture.Count(), LargestPictureCapacity);
  ExpectRecordingStopped();
}

TEST_F(FullPicture, BufferIsKeptWhenAFullPictureCannotTakeIt) {
  PictureDocument other;
  ASSERT_EQ(rec.BeginStroke(other, Blue, true, 10, 10, true), RecordOutcome::Ok);
  rec.AppendPoint(other, 12, 10);
  test::AppendNumberedRecords(picture, 1);
  ASSERT_TRUE(picture.IsFull());
  // A refused store must leave no trace in the buffer: both entries stay and ContinueCode does not
  // remain in the last entry. Recording stops all the same.
  EXPECT_EQ(rec.StoreBuffer(picture, ContinueCode), RecordOutcome::PictureFull);
  EXPECT_EQ(rec.PointCount(), 2);
  EXPECT_EQ(rec.PointBuffer()[1], (PointEntry{12, 10}));
  EXPECT_EQ(rec.PointBuffer()[LastPointIndex], CodeEntry(EmptyCode));
  EXPECT_EQ(rec.Recording(), 0);
}

}  // namespace
}  // namespace pelluma::test
