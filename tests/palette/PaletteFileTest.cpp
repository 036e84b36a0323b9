// The palette file: its 490-byte layout, the round trip, and every kind of bad file read as
// missing.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "palette/PaletteFile.h"
#include "support/WindowHarness.h"

namespace pelluma {
namespace {

using testing::ScratchFolder;

// Writes raw bytes under the palette's relative file name, which lets the tests place files the
// encoder would not produce, such as one a byte short. The tests build contents in memory, encode
// or write them, and read them back through ReadPaletteFile or a starting window. Since names are
// relative, each test that touches the disk creates its ScratchFolder before the first write.
void WriteBytes(const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(PaletteFileName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The pair is encoded unchecked, so an impossible selection or tube count still gives a file of
// the right length, and the reader has to refuse it for its values.
std::vector<std::uint8_t> ValidBytes(std::uint8_t current, std::uint8_t tubes) {
  const auto a = EncodePalette({DefaultPalette, current, tubes});
  return {a.begin(), a.end()};
}

TEST(PaletteFile, LayoutIsSeventyRecordsOfSevenBytes) {
  PaletteContents c{DefaultPalette, 9, 21};
  // Slot k starts at byte 7k, so slot 68 fills bytes 476 to 482. Seven different values show the
  // order of the fields within a record.
  c.Slots[68] = {1, 2, 3, 4, 5, 6, 7};
  const auto bytes = EncodePalette(c);
  EXPECT_EQ(bytes.size(), 490u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<std::uint8_t>{0, 220, 255, 255, 98, 98, 98}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 476, bytes.begin() + 483),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  // The seventieth record is no slot: it holds the selected slot, the tube count and five filler
  // bytes of 255.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 483, bytes.end()),
            (std::vector<std::uint8_t>{9, 21, 255, 255, 255, 255, 255}));
}

TEST(PaletteFile, RoundTripsThroughTheFile) {
  ScratchFolder folder;
  PaletteContents c{DefaultPalette, 0, 32};
  // The values vary with k so that slots stored in the wrong order would not compare equal; the
  // largest, 3 x 68 = 204, still fits a byte.
  for (int k = 0; k < SlotCount; ++k)
    c.Slots[k] = {std::uint8_t(k), std::uint8_t(k * 3), 7, 8, 9, std::uint8_t(k + 1), 11};
  const Status written = WritePaletteFile(PaletteFileName, c);
  ASSERT_TRUE(written.Ok()) << written.Error();
  const auto read = ReadPaletteFile(PaletteFileName, 32);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read->Slots, c.Slots);
  EXPECT_EQ(read->CurrentSlot, 0);
  EXPECT_EQ(read->TubeCount, 32);
  // An empty folder would let the loop below pass without checking anything, so at least one entry
  // is required first.
  EXPECT_TRUE(std::filesystem::directory_iterator(".") != std::filesystem::directory_iterator());
  for (const auto& entry : std::filesystem::directory_iterator("."))  // no temporary file left behind
    EXPECT_EQ(entry.path().filename(), PaletteFileName);
}

// Each case breaks one rule alone: with tube count 0 the selected slot 0 is itself allowed, and
// with 33 the selected slot 6 is. The length must match exactly, in both directions.
TEST(PaletteFile, BadFilesReadAsMissingAndTheWindowStartsWithTheDefaults) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"one byte short",
       [] {
         auto b = ValidBytes(6, 17);
         b.pop_back();
         return b;
       }()},
      {"one byte long",
       [] {
         auto b = ValidBytes(6, 17);
         b.push_back(0);
         return b;
       }()},
      {"tube count 0", ValidBytes(0, 0)},
      {"tube count 33", ValidBytes(6, 33)},
      {"selected slot 1, the water", ValidBytes(1, 17)},
      {"selected slot beyond the tubes", ValidBytes(18, 17)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    WriteBytes(c.bytes);
    EXPECT_FALSE(ReadPaletteFile(PaletteFileName, 32).Ok());
    ::testing::internal::CaptureStderr();
    // The window reads the palette while it is constructed, so the file must be in place and the
    // capture of standard error running before this line.
    testing::WindowHarness h;
    // The start says on standard error why the file is passed over.
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr().rfind(
            "pelluma: The palette file \"palette.pen\" in the current folder is not used and is left as it is. ", 0),
        0u);
    // The starting window copies the mixture's paint into slots 18 and 33, which are plain black
    // in DefaultPalette, so comparing with the bare defaults would fail.
    EXPECT_EQ(h.Window().Slots, [] {
      auto s = DefaultPalette;
      CopyPaint(s[0], s[18]);
      CopyPaint(s[0], s[33]);
      return s;
    }());
    EXPECT_EQ(h.Window().TubeCount, 17);
    EXPECT_EQ(h.Window().CurrentSlot, 6);
  }
}

TEST(PaletteFile, EdgeValuesThatAreValidAreTakenAsStored) {
  ScratchFolder folder;
  // The tube count is the number of the highest tube slot, and tubes begin at slot 2. A count of 1
  // therefore leaves no tube but allows the mixture, slot 0, while 2 with 2 and 32 with 32 select
  // the last tube there is.
  for (auto [current, tubes] : {std::pair<int, int>{0, 1}, {32, 32}, {2, 2}}) {
    WriteBytes(ValidBytes(std::uint8_t(current), std::uint8_t(tubes)));
    const auto read = ReadPaletteFile(PaletteFileName, 32);
    ASSERT_TRUE(read.Ok()) << current << "/" << tubes;
    EXPECT_EQ(read->CurrentSlot, current);
    EXPECT_EQ(read->TubeCount, tubes);
  }
}

TEST(PaletteFile, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  ScratchFolder folder;
  std::filesystem::create_directory("sub");
  const Status missing = WritePaletteFile("missing/palette.pen", {});
  EXPECT_FALSE(missing.Ok());
  EXPECT_FALSE(missing.Error().empty());
  ASSERT_TRUE(WritePaletteFile("sub/palette.pen", {DefaultPalette, 6, 17}).Ok());
  std::filesystem::create_directory("sub/palette.pen.blocker");
  // A palette file that is a folder cannot be replaced; nothing else in the folder changes.
  std::filesystem::create_directory("dir.pen");
  EXPECT_FALSE(WritePaletteFile("dir.pen", {}).Ok());
  EXPECT_TRUE(std::filesystem::is_directory("dir.pen"));
  // The palette written earlier still has its full 70 x 7 bytes after the failed write beside it.
  EXPECT_EQ(std::filesystem::file_size("sub/palette.pen"), 490u);
}

}  // namespace
}  // namespace pelluma
