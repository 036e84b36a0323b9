// `pelluma-cli info`: what a picture holds, and a clear refusal of a file the program refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/InfoCommand.h"
#include "document/PictureFile.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Builds a one-record picture in memory, saves it and checks the info command's exact text. A
// two-byte file then has to give status 1 with the reason on the error stream, and an empty
// argument list status 2.
TEST(InfoCommand, DescribesEachRecordAndRefusesADamagedFile) {
  test::ScratchFolder folder;
  PictureDocument picture;
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  // Entries 0, 1, 2 and 4 are positions and entry 3 is a code, hence 4 points; the offset starts
  // at 0 and 4 make 2 strokes.
  points[0] = {10 + JoinedStartOffset, 20 + JoinedStartOffset};
  points[1] = {11, 21};
  points[2] = {12, 22};
  points[3] = CodeEntry(EndCode);
  points[4] = {30 + DabStartOffset, 40 + DabStartOffset};
  picture.Append(std::make_unique<StrokeRecord>(StrokePaint{8, 1, 2, 3, 17}, 17, points));
  ASSERT_TRUE(WritePicture(picture, "p.qfo").Ok());
  std::ostringstream out, err;
  EXPECT_EQ(RunInfoCommand({"p.qfo"}, out, err), 0);
  EXPECT_EQ(out.str(),
            "p.qfo: 1 record, capacity 50, growth step 50\n"
            "record 1: dilution 8, colour 1 2 3, brush size 17; 4 points, 2 strokes; ends with continue code: no\n");
  EXPECT_EQ(err.str(), "");

  // The explicit length keeps the zero byte, which streaming the literal would drop.
  std::ofstream("short.qfo", std::ios::binary).write("\x32\x00", 2);
  std::ostringstream out2, err2;
  EXPECT_EQ(RunInfoCommand({"short.qfo"}, out2, err2), 1);
  EXPECT_EQ(out2.str(), "");
  EXPECT_NE(err2.str().find("pelluma-cli info: \"short.qfo\": The file is too short for a picture"), std::string::npos)
      << err2.str();
  std::ostringstream out3, err3;
  EXPECT_EQ(RunInfoCommand({}, out3, err3), 2);
}

}  // namespace
}  // namespace pelluma::test
