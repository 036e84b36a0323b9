// Export Image: the canvas rows as PNG through the save dialog, with ".png" as the default
// extension, the question before replacing a file, and a box with the reason on failure.
#include <gtest/gtest.h>

#include "palette/StripLayout.h"
#include "support/PngFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

struct ExportFixture : ::testing::Test {
  ScratchFolder folder;
  WindowHarness h;
  void Choose(std::optional<std::string> path) { h.Host().QueueChoice(std::move(path)); }
};

TEST_F(ExportFixture, WritesTheCanvasRowsAsPngWithTheDefaultExtension) {
  RecordStroke(h, 6, 10);
  RecordStroke(h, 12, 300);
  h.Timer();  // the strip is drawn: it must not be in the image
  h.Menu(CM_FILEEXPORT, "picture");
  EXPECT_EQ(h.Log(), "dialog: saveas: .png\n");
  const auto d = DecodePng("picture.png");
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, WindowStripTop);
  EXPECT_TRUE(d.rgb == ExpectedRgb(h.Pixels(), WindowStripTop));
  EXPECT_TRUE(h.Window().Session().Modified);  // an export is not a save
  EXPECT_TRUE(h.Window().Session().Untitled);
}

TEST_F(ExportFixture, OffersThePicturesNameAndAsksBeforeReplacing) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "Bild.qfo");
  h.Menu(CM_FILEEXPORT, "Bild.png");
  Choose("Bild.png");
  h.Host().QueueAnswer(MessageBoxResult::No);
  h.Menu(CM_FILEEXPORT, std::nullopt);
  const std::string png = test::Absolute("Bild.png");  // the picture's name, absolute
  EXPECT_EQ(h.Log(),
            "dialog: saveas: .qfo\ndialog: saveas: " + png + "\ndialog: saveas: " + png +
                "\nmessage: File exists: \"Bild.png\" already exists. Do you want to replace it?\ndialog: saveas: " +
                png + "\n");
  EXPECT_EQ(h.Window().Session().FileName, test::Absolute("Bild.qfo"));
}

TEST_F(ExportFixture, AFailureShowsABoxWithTheReasonAndWritesNothing) {
  h.Menu(CM_FILEEXPORT, "missing/folder/x.png");
  const std::string log = h.Log();
  EXPECT_NE(log.find("dialog: saveas: .png\nmessage: Image not exported: \"x.png\": "), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists("missing"));
  EXPECT_TRUE(h.Alive());
}

TEST_F(ExportFixture, ANameWithAnotherExtensionGetsThePngExtensionAndOnlyTheExtensionIsNoName) {
  Choose(".png");  // no name: the dialog again
  h.Menu(CM_FILEEXPORT, "image.gif");
  EXPECT_EQ(h.Log(), "dialog: saveas: .png\ndialog: saveas: .png\n");
  EXPECT_FALSE(std::filesystem::exists("image.gif"));
  EXPECT_FALSE(std::filesystem::exists(".png"));
  EXPECT_TRUE(std::filesystem::exists("image.gif.png"));
}

TEST(ExportScript, MenuExportRunsTheCommand) {
  ScratchFolder folder;
  const auto result =
      test::RunScript("down left 99 99\nmove 120 110\nup left 120 110\nchoose out.png\nmenu export\nanswer no\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "dialog: saveas: .png\nmessage: File has changed: Do you want to save?\n");
  EXPECT_EQ(DecodePng("out.png").height, WindowStripTop);
}

}  // namespace
}  // namespace pelluma::test
