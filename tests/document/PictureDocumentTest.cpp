// The picture collection: its growth by steps and its largest size.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/PictureDocument.h"

namespace pelluma::test {
namespace {

// Fills picture collections with numbered records and checks count, capacity and order. Capacity
// starts at a given size, rises by a fixed step when a record no longer fits, and is capped at
// 16380, after which appending is refused.
struct Growth {
  int records;
  int capacity;
  friend void PrintTo(const Growth& g, std::ostream* os) { *os << g.records << " records"; }
};

class PictureGrowth : public ::testing::TestWithParam<Growth> {};

TEST_P(PictureGrowth, CapacityIsFiftyTimesTheStepsNeeded) {
  PictureDocument picture;
  AppendNumberedRecords(picture, GetParam().records);
  EXPECT_EQ(picture.Count(), GetParam().records);
  EXPECT_EQ(picture.Capacity(), GetParam().capacity);
  EXPECT_EQ(picture.GrowthStep(), 50);
}

// Record 51 lifts the capacity from 50 to 100. Record 16351 would lift it from 16350 to 16400, so
// the cap gives 16380.
INSTANTIATE_TEST_SUITE_P(Records, PictureGrowth,
                         ::testing::Values(Growth{0, 50}, Growth{1, 50}, Growth{50, 50}, Growth{51, 100},
                                           Growth{100, 100}, Growth{101, 150}, Growth{16350, 16350},
                                           Growth{16351, 16380}, Growth{16380, 16380}));

TEST(PictureDocument, KeepsRecordsInOrderAndTakesNoMoreThan16380) {
  PictureDocument picture;
  AppendNumberedRecords(picture, 16380);
  EXPECT_TRUE(picture.IsFull());
  EXPECT_FALSE(picture.Append(std::make_unique<StrokeRecord>(StrokePaint{}, 0, PointBlock{})));
  EXPECT_EQ(picture.Count(), 16380);
  int i = 0;
  picture.ForEach([&](const StrokeRecord& r) {
    // The record's index is split over two coordinates: 16379 is stored as x 379, y 4. A failed
    // ASSERT leaves just the lambda, so the count after the loop also shows whether each record
    // passed.
    ASSERT_EQ(r.Points[0].x + 4000 * r.Points[0].y, i);
    ++i;
  });
  EXPECT_EQ(i, 16380);
  EXPECT_EQ(picture.Record(16379).Points[0], (PointEntry{16379 % 4000, 16379 / 4000}));
}

// Starting at 3 with step 7, the fourth record gives 10. A start of 20000 is cut to 16380, while
// 16370 stays as given until record 16371 needs more room.
TEST(PictureDocument, PictureMadeForAFileGrowsByItsOwnStep) {
  PictureDocument picture(3, 7);
  AppendNumberedRecords(picture, 4);
  EXPECT_EQ(picture.Capacity(), 10);
  EXPECT_EQ(PictureDocument(20000, 5).Capacity(), 16380);
  EXPECT_EQ(PictureDocument(16370, 50).Capacity(), 16370);
  PictureDocument nearlyFull(16370, 50);
  AppendNumberedRecords(nearlyFull, 16371);
  EXPECT_EQ(nearlyFull.Capacity(), 16380);
}

}  // namespace
}  // namespace pelluma::test
