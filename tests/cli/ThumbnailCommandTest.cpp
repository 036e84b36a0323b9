// `pelluma-cli thumbnail`: the canvas shrunk to fit the size asked for, its shape kept, never
// enlarged; nothing written for a damaged picture or a bad size.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/ThumbnailCommand.h"
#include "document/PictureFile.h"
#include "support/WindowHarness.h"
#include "timelapse/WindowCanvas.h"

namespace pelluma::test {
namespace {

// One opaque red dab, 60 pixels wide, centred at (100, 100).
PictureDocument RedDabPicture() {
  PictureDocument picture;
  PointBlock points;
  points.fill(CodeEntry(EmptyCode));
  points[0] = {100 + DabStartOffset, 100 + DabStartOffset};
  points[1] = CodeEntry(EndCode);
  picture.Append(std::make_unique<StrokeRecord>(StrokePaint{0, 255, 0, 0, 60}, 60, points));
  return picture;
}

int Thumbnail(const std::vector<std::string>& args, std::string* errors = nullptr) {
  std::ostringstream out, err;
  const int status = RunThumbnailCommand(args, out, err);
  if (errors) *errors = err.str();
  return status;
}

struct SizeCase {
  int size;
  int width;
  int height;
};

TEST(ThumbnailCommand, FitsTheCanvasIntoTheSizeKeepingItsShape) {
  test::ScratchFolder folder;
  ASSERT_TRUE(WritePicture(RedDabPicture(), "dab.qfo").Ok());
  // The canvas is 1024 x 508; the short side follows the long one, rounded down.
  for (const SizeCase c :
       {SizeCase{128, 128, 63}, SizeCase{256, 256, 127}, SizeCase{1, 1, 1}, SizeCase{1023, 1023, 507}}) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(Thumbnail({"dab.qfo", "thumb.png", std::to_string(c.size)}), 0);
    const QImage image("thumb.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
  }
}

TEST(ThumbnailCommand, SmoothsThePaintAndKeepsThePaperWhite) {
  test::ScratchFolder folder;
  ASSERT_TRUE(WritePicture(RedDabPicture(), "dab.qfo").Ok());
  ASSERT_EQ(Thumbnail({"dab.qfo", "thumb.png", "128"}), 0);
  const QImage image("thumb.png");
  ASSERT_EQ(image.width(), 128);
  // An eighth of the canvas: the dab's middle is pure paint, far from it pure paper, and its rim
  // a blend of the two, as smoothing gives and nearest-neighbour sampling never would.
  EXPECT_EQ(image.pixel(12, 12) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0xFFFFFFu);
  bool blended = false;
  for (int x = 0; x < 30; ++x) {
    const QRgb p = image.pixel(x, 12);
    blended = blended || (qRed(p) == 255 && qGreen(p) > 0 && qGreen(p) < 255);
  }
  EXPECT_TRUE(blended);
}

TEST(ThumbnailCommand, ASizeAboveTheCanvasGivesTheCanvasExactly) {
  test::ScratchFolder folder;
  const PictureDocument picture = RedDabPicture();
  ASSERT_TRUE(WritePicture(picture, "dab.qfo").Ok());
  ASSERT_EQ(Thumbnail({"dab.qfo", "thumb.png", "4096"}), 0);
  const QImage image("thumb.png");
  ASSERT_EQ(image.size(), QSize(1024, WindowCanvas.stripTop));
  const PixelArray canvas = ReplayWholePicture(picture, WindowCanvas);
  for (int y = 0; y < WindowCanvas.stripTop; y += 7)
    for (int x = 0; x < 1024; x += 5) {
      const Colour c = canvas.Get(x, y);
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFFu) << x << "," << y;
    }
}

TEST(ThumbnailCommand, WritesNothingForADamagedPictureOrABadSize) {
  test::ScratchFolder folder;
  ASSERT_TRUE(WritePicture(RedDabPicture(), "dab.qfo").Ok());
  std::ofstream("short.qfo", std::ios::binary).write("\x32\x00\x01\x00", 4);
  std::string err;
  EXPECT_EQ(Thumbnail({"short.qfo", "thumb.png", "128"}, &err), 1);
  EXPECT_NE(err.find("pelluma-cli thumbnail: \"short.qfo\": "), std::string::npos) << err;
  EXPECT_EQ(Thumbnail({"missing.qfo", "thumb.png", "128"}), 1);
  for (const char* size : {"0", "-4", "abc", "12px", "", "4097"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Thumbnail({"dab.qfo", "thumb.png", size}), 2);
  }
  EXPECT_EQ(Thumbnail({"dab.qfo", "thumb.png"}), 2);
  EXPECT_FALSE(std::filesystem::exists("thumb.png"));
}

}  // namespace
}  // namespace pelluma::test
