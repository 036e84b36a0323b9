// The recent pictures: the last eight opened or saved, newest first, kept in the config folder
// and read defensively; the window adds every picture it opens or saves.
#include <gtest/gtest.h>

#include "app/RecentPictures.h"
#include "support/TestFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

TEST(RecentPictures, KeepTheLastEightNewestFirstEachOnce) {
  test::ScratchFolder folder;
  RecentPictures recent(folder / "list");
  EXPECT_TRUE(recent.Paths().empty());  // no file yet
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(recent.Add("/p/" + std::to_string(i) + ".qfo").Ok());
  ASSERT_TRUE(recent.Add("/p/5.qfo").Ok());
  EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/p/5.qfo", "/p/10.qfo", "/p/9.qfo", "/p/8.qfo", "/p/7.qfo",
                                                      "/p/6.qfo", "/p/4.qfo", "/p/3.qfo"}));
  // Another list object on the same file (another window) sees the same and adds to it.
  RecentPictures other(folder / "list");
  ASSERT_TRUE(other.Add("/p/11.qfo").Ok());
  EXPECT_EQ(recent.Paths().front(), "/p/11.qfo");
  // Names it cannot keep one a line, or find again, are not kept.
  ASSERT_TRUE(recent.Add("relative.qfo").Ok());
  ASSERT_TRUE(recent.Add("/with\nbreak.qfo").Ok());
  EXPECT_EQ(recent.Paths().front(), "/p/11.qfo");
  ASSERT_TRUE(recent.Clear().Ok());
  EXPECT_TRUE(recent.Paths().empty());
}

TEST(RecentPictures, AreReadDefensively) {
  test::ScratchFolder folder;
  using namespace std::string_literals;
  const std::string junk = "relative\n\n/a.qfo\n/a.qfo\n/b\0c.qfo\n/c.qfo"s;
  test::PutFile(folder / "list", Bytes(junk.begin(), junk.end()));
  EXPECT_EQ(RecentPictures(folder / "list").Paths(), (std::vector<std::string>{"/a.qfo", "/c.qfo"}));
  std::filesystem::create_directory(folder / "folder");
  EXPECT_TRUE(RecentPictures(folder / "folder").Paths().empty());
  EXPECT_FALSE(RecentPictures(folder / "folder").Add("/x.qfo").Ok());  // said, not thrown
}

TEST(RecentPictures, TheWindowAddsWhatItOpensAndSavesAsAbsolutePaths) {
  test::ScratchFolder folder;
  const auto saved = test::RunScript(
      "down left 99 99\nup left 99 99\nchoose first.qfo\nmenu saveas\n"
      "choose second.qfo\nmenu saveas\nchoose first.qfo\nmenu open\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(RecentPictures(folder.RecentList()).Paths(),
            (std::vector<std::string>{here + "/first.qfo", here + "/second.qfo"}));
  // An export is no picture of the list; a file refused by Open is not either.
  test::PutFile("broken.qfo", Bytes{1, 2, 3});
  const auto other = test::RunScript("choose out.png\nmenu export\nchoose broken.qfo\nmenu open\n");
  ASSERT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(RecentPictures(folder.RecentList()).Paths().size(), 2u);
}

}  // namespace
}  // namespace pelluma::test
