// The picture file's layout, byte for byte, and the round trip through a file.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/PictureFile.h"
#include "document/PointRecorder.h"

namespace pelluma::test {
namespace {

// Compares serialized pictures with bytes worked out by hand, then sends pictures through files,
// whole-buffer parsing and the part-by-part decoder. An 8-byte header (type, count, capacity,
// growth step) is followed by items of 8192 bytes. PointRecorder or hand-written words supply the
// content, and serializing again is the usual test of equality. Stroke recordings end with
// StoreBuffer before the picture is used.
TEST(PictureLayout, EmptyPictureIsEightBytes) {
  EXPECT_EQ(SerializePicture(PictureDocument{}), (Bytes{50, 0, 0, 0, 50, 0, 50, 0}));
}

struct SizeCase {
  int records;
  int capacity;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.records << " records"; }
};

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FileOfNRecordsIs8Plus8192TimesN) {
  PictureDocument picture;
  test::AppendNumberedRecords(picture, GetParam().records);
  const Bytes bytes = SerializePicture(picture);
  const auto n = static_cast<std::size_t>(GetParam().records);
  // For 120 records this is 8 + 983040 = 983048 bytes, and the header's capacity is 150, three
  // steps of 50.
  EXPECT_EQ(bytes.size(), 8 + 8192 * n);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
            (HandBytes{}.Word(50).Word(GetParam().records).Word(GetParam().capacity).Word(50).Take()));
}

INSTANTIATE_TEST_SUITE_P(Records, PictureSize,
                         ::testing::Values(SizeCase{1, 50}, SizeCase{3, 50}, SizeCase{50, 50}, SizeCase{51, 100},
                                           SizeCase{120, 150}));

TEST(PictureLayout, ItemIsTypeSixBytesAndEveryEntryLittleEndian) {
  PointRecorder rec;
  PictureDocument picture;
  // The start is expected as the position plus 0x2000 in both coordinates, and closing the stroke
  // adds the 0x4100 pair. The brush size 9 is expected twice, as the fifth and sixth paint bytes.
  rec.BeginStroke(picture, {7, 200, 100, 50, 9}, true, 300, 2, false);
  rec.AppendPoint(picture, -256, 508);
  rec.CloseStroke(picture);
  rec.StoreBuffer(picture);
  const Bytes bytes = SerializePicture(picture);
  const Bytes expected =
      HandBytes{}
          .Word(50)
          .Word(1)
          .Word(50)
          .Word(50)
          .Item(200, {7, 200, 100, 50, 9, 9}, {{300 + 0x2000, 2 + 0x2000}, {-256, 508}, {0x4100, 0x4100}})
          .Take();
  EXPECT_EQ(bytes, expected);
  // Entries begin at byte 16, after 8 header bytes, 2 for the type and 6 for the paint. 300 +
  // 0x2000 is 0x212C, stored as 2C 21; -256 is 0xFF00, stored as 00 FF. These literals check the
  // byte order without relying on HandBytes.
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), (Bytes{0x2C, 0x21, 0x02, 0x20, 0x00, 0xFF, 0xFC, 0x01}));
  // The unused tail is filled with the empty code 0xFEFF, low byte first.
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0xFF, 0xFE, 0xFF, 0xFE}));
}

// A few strokes over three records: one cut by a full block, two paints, both buttons.
PictureDocument PaintedPicture() {
  PictureDocument picture;
  PointRecorder rec;
  rec.BeginStroke(picture, {0, 10, 20, 30, 5}, true, 100, 100, true);
  // 2100 points are more than the 2046 entries of one block, so the stroke runs into a second
  // record; the next paint takes the third. The points form three rows of 700, so no two
  // neighbours in the loop are equal.
  for (int i = 0; i < 2100; ++i) rec.AppendPoint(picture, 100 + i % 700, 100 + i / 700);
  rec.CloseStroke(picture);
  rec.BeginStroke(picture, {3, 90, 80, 70, 1}, false, 40, 40, false);
  rec.AppendPoint(picture, 41, 41);
  rec.CloseStroke(picture);
  rec.StoreBuffer(picture);
  return picture;
}

TEST(PictureRoundTrip, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  test::ScratchFolder folder;
  const PictureDocument picture = PaintedPicture();
  ASSERT_EQ(picture.Count(), 3);
  ASSERT_TRUE(WritePicture(picture, folder / "a.qfo").Ok());
  const PictureReadResult read = ReadPicture(folder / "a.qfo");
  ASSERT_TRUE(read.Ok()) << read.Error();
  // The first star reaches the pointer held by the result and the second the picture, so Ok has to
  // be checked beforehand.
  ASSERT_TRUE(WritePicture(**read, folder / "b.qfo").Ok());
  const Bytes first = test::FileContents(folder / "a.qfo");
  EXPECT_EQ(first.size(), 8u + 3 * 8192);
  EXPECT_EQ(first, test::FileContents(folder / "b.qfo"));
  EXPECT_EQ(first, SerializePicture(picture));
}

// The values differ from the program's usual ones on purpose of the check: capacity 120, step 7
// and a second size of 11 beside a first of 5, so a reader that filled in defaults or copied the
// first size would fail. The entry -256 must come back negative, not as 65280.
TEST(PictureRoundTrip, HandBuiltFileReadsBackAsItsPointsAndPaints) {
  test::ScratchFolder folder;
  const Bytes file = HandBytes{}
                         .Word(50)
                         .Word(2)
                         .Word(120)
                         .Word(7)
                         .Item(200, {0, 255, 128, 1, 5, 11}, {{0x1000 + 10, 0x1000 + 20}, {11, 21}, {-256, 0}})
                         .Item(200, {20, 3, 4, 5, 0, 0}, {{12, 22}, {0x4100, 0x4100}, {0x2000 + 4094, 0x2000 + 508}})
                         .Take();
  test::PutFile(folder / "hand.qfo", file);
  const PictureReadResult read = ReadPicture(folder / "hand.qfo");
  ASSERT_TRUE(read.Ok()) << read.Error();
  const PictureDocument& p = **read;
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Capacity(), 120);
  EXPECT_EQ(p.GrowthStep(), 7);
  EXPECT_EQ(p.Record(0).Paint, (StrokePaint{0, 255, 128, 1, 5}));
  EXPECT_EQ(p.Record(0).SecondSize, 11);
  EXPECT_EQ(p.Record(1).Paint, (StrokePaint{20, 3, 4, 5, 0}));
  const std::vector<PointEntry> first{{0x1000 + 10, 0x1000 + 20}, {11, 21}, {-256, 0}};
  const std::vector<PointEntry> second{{12, 22}, {0x4100, 0x4100}, {0x2000 + 4094, 0x2000 + 508}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.Record(0).Points[i], first[i]);
    EXPECT_EQ(p.Record(1).Points[i], second[i]);
  }
  // Entries after the given three must be the empty code in both records, or leftovers would count
  // as points.
  for (std::size_t i = 3; i < PointBufferSize; ++i) {
    ASSERT_EQ(p.Record(0).Points[i], CodeEntry(EmptyCode));
    ASSERT_EQ(p.Record(1).Points[i], CodeEntry(EmptyCode));
  }
  // A stored capacity and growth step other than the program's own survive a save.
  ASSERT_TRUE(WritePicture(p, folder / "again.qfo").Ok());
  // Equality with the hand-built bytes covers the header, both sizes and the unused entries at
  // once.
  EXPECT_EQ(test::FileContents(folder / "again.qfo"), file);
}

TEST(PictureRoundTrip, CapacityIsAtLeastTheCountAndAtMost16380) {
  // The same two items serve each header, so the stored capacity is the one thing that varies. 1
  // and -4 are raised to the count of 2, and 30000 is lowered to 16380.
  const Bytes items = HandBytes{}.Item(200, {0, 0, 0, 0, 1, 1}, {}).Item(200, {0, 0, 0, 0, 1, 1}, {}).Take();
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{1, 2}, {-4, 2}, {30000, 16380}}) {
    Bytes file = HandBytes{}.Word(50).Word(2).Word(stored).Word(50).Take();
    file.insert(file.end(), items.begin(), items.end());
    const PictureReadResult read = ParsePicture(file);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ((*read)->Capacity(), expected) << stored;
  }
}

TEST(PictureRoundTrip, PartByPartDecodingGivesThePictureOfTheWholeBytes) {
  PictureDocument picture;
  test::AppendNumberedRecords(picture, 5);
  Bytes bytes = SerializePicture(picture);
  bytes.push_back(7);  // after the last item: ignored
  // Parts of 1 and 5 bytes split the header. Parts of 8192 match an item's size but lie 8 bytes
  // off because of the header, so each item is spread over two parts. With parts of 1, the last
  // Take receives just the extra byte and must still return true.
  for (const std::size_t part : {std::size_t{1}, std::size_t{5}, std::size_t{8192}, std::size_t{10000}}) {
    PictureDecoder decoder;
    for (std::size_t at = 0; at < bytes.size(); at += part)
      ASSERT_TRUE(decoder.Take(std::span(bytes).subspan(at, std::min(part, bytes.size() - at))));
    const PictureReadResult decoded = decoder.Finish();
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(SerializePicture(**decoded), SerializePicture(picture)) << part;
  }
}

TEST(PictureRoundTrip, BytesAfterTheLastItemAreIgnored) {
  Bytes file = HandBytes{}.Word(50).Word(1).Word(50).Word(50).Item(200, {0, 1, 2, 3, 4, 4}, {{5, 6}}).Take();
  // The extra bytes begin like another item of type 200; the header's count of 1 decides, and
  // saving again drops them.
  file.insert(file.end(), {200, 0, 1, 2, 3});
  const PictureReadResult read = ParsePicture(file);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ((*read)->Count(), 1);
  EXPECT_EQ(SerializePicture(**read).size(), 8u + 8192);
}

TEST(PictureRoundTrip, ReadOnlyFileIsRead) {
  test::ScratchFolder folder;
  test::PutFile(folder / "ro.qfo", SerializePicture(PaintedPicture()));
  // The owner is left with read permission alone, so for an ordinary user a reader that asked for
  // write access would fail to open the file.
  std::filesystem::permissions(folder / "ro.qfo", std::filesystem::perms::owner_read);
  const PictureReadResult read = ReadPicture(folder / "ro.qfo");
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ((*read)->Count(), 3);
}

}  // namespace
}  // namespace pelluma::test
