// Files the program refuses, each with its reason; none of them yields a picture.
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/PictureFile.h"

namespace pelluma::test {
namespace {

// Builds picture files by hand, spoils each in one way and demands the same fault and error text
// by three routes: parsing the whole bytes, feeding a decoder in parts, and reading from disk.
// Header, Item, Join and Cut assemble the bytes, and a table of Damage entries drives the
// parameterized test. A separate test covers paths that cannot be opened as a file.
HandBytes Header(int type, int count, int capacity, int growth) {
  // The chain returns a reference to the temporary; the move takes its bytes over into the result
  // instead of copying them.
  return std::move(HandBytes{}.Word(type).Word(count).Word(capacity).Word(growth));
}
// An item is 8192 bytes: 2 for the type, 6 for the paint and 2046 entries of 4. Passing another
// type spoils that field and leaves the rest well formed.
Bytes Item(int type = 200) { return HandBytes{}.Item(type, {0, 9, 9, 9, 3, 3}, {{0x1005, 0x1005}, {6, 6}}).Take(); }
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Sizes must not exceed the input's, since resize would then append zeros instead of cutting.
Bytes Cut(Bytes a, std::size_t size) {
  a.resize(size);
  return a;
}

// The text is matched as a part of the error, so it needs just the telling number or words.
struct Damage {
  const char* name;
  Bytes file;
  PictureFault fault;
  std::string reasonMentions;
  // Makes a failing test print the case's name instead of the bytes of the whole struct.
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class DamagedPicture : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPicture, IsRefusedWithItsReason) {
  const Damage& d = GetParam();
  const PictureReadResult parsed = ParsePicture(d.file);
  EXPECT_FALSE(parsed.Ok());
  EXPECT_EQ(parsed.Fault(), d.fault);
  EXPECT_NE(parsed.Error().find(d.reasonMentions), std::string::npos) << parsed.Error();

  // Handed over part by part, in parts that cut the header and the items anywhere.
  for (const std::size_t part : {std::size_t{1}, std::size_t{3}, std::size_t{8191}, std::size_t{8193}}) {
    // Feeding stops at the first Take that returns false, and Finish must still report the fault.
    // An empty file makes no Take call at all. Parts of 3 bytes split the 8-byte header at 3 and
    // 6; a part of 8193 holds the header and 8185 bytes of the first item. The min shortens the
    // last part to what is left.
    PictureDecoder decoder;
    for (std::size_t at = 0;
         at < d.file.size() && decoder.Take(std::span(d.file).subspan(at).first(std::min(part, d.file.size() - at)));)
      at += part;
    const PictureReadResult decoded = decoder.Finish();
    EXPECT_EQ(decoded.Fault(), d.fault) << part;
    EXPECT_EQ(decoded.Error(), parsed.Error()) << part;
  }

  test::ScratchFolder folder;
  test::PutFile(folder / "damaged.qfo", d.file);
  const PictureReadResult read = ReadPicture(folder / "damaged.qfo");
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(read.Fault(), d.fault);
  // Equal text on both routes means that the reader adds no file name to the reason.
  EXPECT_EQ(read.Error(), parsed.Error());
}

// 8 header bytes and one item make 8200 bytes, so a cut to 8199 must report that 8200 are needed.
const Bytes Sound = Join(Header(50, 1, 50, 50).Take(), Item());

// Several cases fix the order of the checks. Two bytes holding 200 are refused for their type
// although the header is incomplete, while five bytes with the right type count as truncated. An
// item of just a zero type word is a bad type, not a short item. Count 16380 passes and fails
// later for lack of items, whereas 16381 is refused as a count. Negative counts show that the word
// is read as signed.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPicture,
    ::testing::Values(
        Damage{"EmptyFile", {}, PictureFault::Truncated, "0 bytes long"},
        Damage{"OneByte", {50}, PictureFault::Truncated, "1 bytes long"},
        Damage{"HalfAHeader", Cut(Sound, 5), PictureFault::Truncated, "8 bytes"},
        Damage{"FirstTypeZero", Header(0, 0, 50, 50).Take(), PictureFault::NotAPicture, "type number 0"},
        Damage{"FirstType200", Join(Header(200, 1, 50, 50).Take(), Item()), PictureFault::NotAPicture,
               "type number 200"},
        Damage{"FirstType51", Header(51, 0, 50, 50).Take(), PictureFault::NotAPicture, "type number 51"},
        Damage{"FirstTypeOnlyAndWrong", {0xC8, 0x00}, PictureFault::NotAPicture, "type number 200"},
        Damage{"NegativeCount", Header(50, -1, 50, 50).Take(), PictureFault::BadCount, "-1 records"},
        Damage{"MostNegativeCount", Header(50, -32768, 50, 50).Take(), PictureFault::BadCount, "-32768"},
        Damage{"Count16381", Header(50, 16381, 16380, 50).Take(), PictureFault::BadCount, "16381"},
        Damage{"GrowthStepZero", Header(50, 0, 50, 0).Take(), PictureFault::BadGrowthStep, "growth step is 0"},
        Damage{"NegativeGrowthStep", Join(Header(50, 1, 1, -5).Take(), Item()), PictureFault::BadGrowthStep, "-5"},
        Damage{"EmptyItem", Join(Header(50, 1, 50, 50).Take(), HandBytes{}.Word(0).Take()), PictureFault::BadItemType,
               "record 1 of 1 has type number 0"},
        Damage{"EmptyItemSecond", Join(Join(Header(50, 2, 50, 50).Take(), Item()), Item(0)), PictureFault::BadItemType,
               "record 2 of 2"},
        Damage{"ItemType201", Join(Header(50, 1, 50, 50).Take(), Item(201)), PictureFault::BadItemType, "201"},
        Damage{"ItemType50", Join(Header(50, 1, 50, 50).Take(), Item(50)), PictureFault::BadItemType, "50"},
        Damage{"CountWithoutItems", Header(50, 16380, 16380, 50).Take(), PictureFault::Truncated, "record 1 of 16380"},
        Damage{"CutInsideItemType", Cut(Sound, 9), PictureFault::Truncated, "9 bytes long"},
        Damage{"CutInsideItem", Cut(Sound, 8191), PictureFault::Truncated, "record 1 of 1"},
        Damage{"OneByteShort", Cut(Sound, 8199), PictureFault::Truncated, "8200 bytes are needed"},
        Damage{"CountAboveItems", Join(Header(50, 3, 50, 50).Take(), Join(Item(), Item())), PictureFault::Truncated,
               "record 3 of 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedPicture, FileThatCannotBeOpenedOrReadIsRefused) {
  test::ScratchFolder folder;
  const PictureReadResult missing = ReadPicture(folder / "missing.qfo");
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Fault(), PictureFault::CannotOpen);
  EXPECT_NE(missing.Error().find("No such file"), std::string::npos) << missing.Error();

  // A folder exists but is no picture, so it shares the fault of the missing file and differs in
  // the reason.
  const PictureReadResult folderItself = ReadPicture(folder.Path());
  EXPECT_FALSE(folderItself.Ok());
  EXPECT_EQ(folderItself.Fault(), PictureFault::CannotOpen);  // refused at opening: not a regular file
  EXPECT_NE(folderItself.Error().find("directory"), std::string::npos) << folderItself.Error();
}

}  // namespace
}  // namespace pelluma::test
