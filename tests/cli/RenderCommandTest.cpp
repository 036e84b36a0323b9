// pelluma-cli render: the rows it writes, and the files it refuses without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/RenderCommand.h"
#include "document/PictureFile.h"
#include "palette/StripLayout.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Runs the render command in-process on small files and checks status, error text and which output
// files exist. RunRender gathers the first two into a Render, and the tests look at the disk
// themselves. A picture or output name that is refused gives status 1, a wrong number of names
// status 2.
struct Render {
  int status = 0;
  std::string err;
};

// Text sent to the normal stream is dropped; the tests judge a run by its status, its errors and
// its files.
Render RunRender(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunRenderCommand(args, out, err);
  return {status, err.str()};
}

TEST(RenderCommand, WritesTheCanvasOrWithFullTheWholeClientArea) {
  test::ScratchFolder folder;
  ASSERT_TRUE(WritePicture(PictureDocument{}, "empty.qfo").Ok());
  // ASSERT stops the test here, because the images read below exist only if these runs succeeded.
  ASSERT_EQ(RunRender({"empty.qfo", "canvas.ppm"}).status, 0);
  ASSERT_EQ(RunRender({"empty.qfo", "--full", "client.ppm"}).status, 0);
  ASSERT_EQ(RunRender({"empty.qfo", "canvas.png"}).status, 0);
  const test::PpmImage canvas = test::ReadPpm("canvas.ppm"), client = test::ReadPpm("client.ppm");
  EXPECT_EQ(canvas.width, 1024);
  EXPECT_EQ(canvas.height, WindowStripTop);
  EXPECT_EQ(client.height, 728);
  EXPECT_EQ(client.rgb.find_first_not_of('\xff'), std::string::npos);  // an empty picture is the white window
  EXPECT_TRUE(std::filesystem::exists("canvas.png"));
}

TEST(RenderCommand, ARefusedPictureIsNamedAndNothingIsWritten) {
  test::ScratchFolder folder;
  std::ofstream("short.qfo", std::ios::binary) << "\x32";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string mention;
  };
  // The first two cases have the right number of names but an unreadable or absent picture; the
  // last two have one name too few and one too many.
  const Case cases[] = {
      {{"short.qfo", "out.ppm"}, 1, "short.qfo"},
      {{"missing.qfo", "out.ppm"}, 1, "missing.qfo"},
      {{"short.qfo"}, 2, "usage"},
      {{"a.qfo", "b.ppm", "c.ppm"}, 2, "usage"},
  };
  for (const Case& c : cases) {
    const Render r = RunRender(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("out.ppm"));
  }
  // With a sound picture as input, the refusal can come only from the output name.
  ASSERT_TRUE(WritePicture(PictureDocument{}, "empty.qfo").Ok());
  const Render badKind = RunRender({"empty.qfo", "out.gif"});
  EXPECT_EQ(badKind.status, 1);
  EXPECT_NE(badKind.err.find("out.gif"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("out.gif"));
}

}  // namespace
}  // namespace pelluma::test
