// Saving replaces the file whole or not at all, and says why when it cannot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "DocumentTestSupport.h"
#include "document/PictureFile.h"

namespace pelluma::test {
namespace {

PictureDocument Picture(int records) {
  PictureDocument picture;
  test::AppendNumberedRecords(picture, records);
  return picture;
}

class PictureWrite : public ::testing::Test {
 protected:
  void SetUp() override { test::PutFile(oldFile, oldBytes); }
  void ExpectOldFileAloneInTheFolder() const {
    EXPECT_EQ(test::FileContents(oldFile), oldBytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.qfo"});
  }

  test::ScratchFolder folder;
  const std::filesystem::path oldFile = folder / "old.qfo";
  const Bytes oldBytes = SerializePicture(Picture(1));
};

TEST_F(PictureWrite, ReplacesTheOldFileAndKeepsItsPermissions) {
  std::filesystem::permissions(oldFile, std::filesystem::perms(0640));
  ASSERT_TRUE(WritePicture(Picture(2), oldFile).Ok());
  EXPECT_EQ(test::FileContents(oldFile), SerializePicture(Picture(2)));
  EXPECT_EQ(std::filesystem::status(oldFile).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.qfo"});
}

// More than a megabyte, so written in parts.
TEST_F(PictureWrite, WritesALargePictureWhole) {
  const PictureDocument large = Picture(300);
  ASSERT_TRUE(WritePicture(large, oldFile).Ok());
  EXPECT_EQ(test::FileContents(oldFile), SerializePicture(large));
}

// The parts are the bytes in order, whole items of at least the part's size but the last; the
// first refused part ends the writing with the refusal.
TEST(PictureParts, AreTheBytesInWholeItemsAndStopAtARefusal) {
  const PictureDocument picture = Picture(10);
  std::vector<std::size_t> sizes;
  Bytes joined;
  ASSERT_TRUE(SerializePicture(picture, 3 * StrokeItemSize, [&](std::span<const std::uint8_t> part) {
                sizes.push_back(part.size());
                joined.insert(joined.end(), part.begin(), part.end());
                return Status::Success();
              }).Ok());
  EXPECT_EQ(joined, SerializePicture(picture));
  EXPECT_EQ(sizes, (std::vector<std::size_t>{PictureHeaderSize + 3 * StrokeItemSize, 3 * StrokeItemSize,
                                             3 * StrokeItemSize, StrokeItemSize}));
  int parts = 0;
  const Status refused = SerializePicture(picture, 3 * StrokeItemSize, [&](std::span<const std::uint8_t>) {
    return ++parts == 2 ? Status::Failure("full") : Status::Success();
  });
  EXPECT_EQ(refused.Error(), "full");
  EXPECT_EQ(parts, 2);
}

TEST_F(PictureWrite, ThroughALinkReplacesTheFileItNames) {
  std::filesystem::create_symlink("old.qfo", folder / "link.qfo");
  ASSERT_TRUE(WritePicture(Picture(0), folder / "link.qfo").Ok());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.qfo"));
  EXPECT_EQ(test::FileContents(oldFile).size(), 8u);
}

struct Unwritable {
  const char* name;
  std::string path;  // inside the scratch folder
  std::string reasonMentions;
  friend void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.path; }
};

class PictureWriteRefused : public PictureWrite, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(PictureWriteRefused, FailsVisiblyAndLeavesTheFolderAsItWas) {
  const Status result = WritePicture(Picture(2), folder / GetParam().path);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find(GetParam().reasonMentions), std::string::npos) << result.Error();
  ExpectOldFileAloneInTheFolder();
}

// Run as root, permission bits stop nothing, so these fail through the shape of the path.
INSTANTIATE_TEST_SUITE_P(Paths, PictureWriteRefused,
                         ::testing::Values(Unwritable{"ParentIsAFile", "old.qfo/new.qfo", "Not a directory"},
                                           Unwritable{"MissingFolder", "none/new.qfo", "No such file"},
                                           Unwritable{"NoFileName", "none/", "no file part"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureWrite, FailureAfterTheTemporaryFileWasMadeLeavesTheOldFile) {
  // The target is a folder: everything is written, and only the rename fails.
  std::filesystem::create_directory(folder / "taken.qfo");
  const Status result = WritePicture(Picture(1), folder / "taken.qfo");
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find("Cannot replace"), std::string::npos) << result.Error();
  EXPECT_TRUE(std::filesystem::is_empty(folder / "taken.qfo"));
  std::filesystem::remove(folder / "taken.qfo");
  ExpectOldFileAloneInTheFolder();
}

TEST_F(PictureWrite, FailureHalfwayThroughWritingLeavesTheOldFile) {
  // A file size limit makes the write itself fail after the first 4096 bytes.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status result = WritePicture(Picture(3), oldFile);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find("too large"), std::string::npos) << result.Error();
  ExpectOldFileAloneInTheFolder();
}

}  // namespace
}  // namespace pelluma::test
