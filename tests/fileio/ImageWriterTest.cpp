// The image writer: PNG through libpng, compressed, decoding back to exactly the pixels; and
// binary PPM beside it.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "support/PngFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::fileio {
namespace {

using testing::DecodePng;
using testing::ExpectedRgb;
using testing::ScratchFolder;

// A painted canvas: a few real strokes on the window's white client area.
PixelArray PaintedClientArea() {
  // The drag runs from (100, 100) to (490, 295) in 40 moves and is let go at (500, 300). The click
  // at (700, 400) adds a second, separate stroke.
  testing::WindowHarness h;
  h.LeftDown(100, 100);
  for (int i = 0; i < 40; ++i) h.Move(100 + 10 * i, 100 + 5 * i);
  h.LeftUp(500, 300);
  h.LeftClick(700, 400);
  return h.Pixels();
}

TEST(ImageWriter, PngDecodesToExactlyThePixelsItWasWrittenFrom) {
  ScratchFolder folder;
  const PixelArray pixels = PaintedClientArea();
  // The row count passed in, not the array's own height, must decide the height of the file. Every
  // pass writes over the out.png of the pass before.
  for (int rows : {508, pixels.Height(), 1}) {
    SCOPED_TRACE(rows);
    ASSERT_TRUE(WriteImage("out.png", pixels, rows).Ok());
    const testing::DecodedPng d = DecodePng("out.png");
    ASSERT_TRUE(d.error.empty()) << d.error;
    EXPECT_EQ(d.width, pixels.Width());
    EXPECT_EQ(d.height, rows);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both pixel arrays.
    EXPECT_TRUE(d.rgb == ExpectedRgb(pixels, rows));
  }
}

TEST(ImageWriter, PngOfAMostlyWhiteCanvasIsCompressed) {
  ScratchFolder folder;
  const PixelArray pixels = PaintedClientArea();
  ASSERT_TRUE(WriteImage("canvas.png", pixels, 508).Ok());
  const auto size = fs::file_size("canvas.png");
  std::cout << "1024 x 508 canvas with two strokes: " << size << " bytes of PNG\n";
  RecordProperty("CanvasPngBytes", int(size));
  // 1024 x 508 x 3 is 1560576 bytes, so the limit of 65536 asks for roughly a 24th of the raw
  // size.
  EXPECT_LT(size, 64u * 1024);  // the raw pixels are 1.5 MB
}

TEST(ImageWriter, PpmHoldsTheRowsAsRgb) {
  ScratchFolder folder;
  const PixelArray pixels = PaintedClientArea();
  ASSERT_TRUE(WriteImage("out.ppm", pixels, 508).Ok());
  const testing::PpmImage ppm = testing::ReadPpm("out.ppm");
  EXPECT_EQ(ppm.width, 1024);
  EXPECT_EQ(ppm.height, 508);
  const auto rgb = ExpectedRgb(pixels, 508);
  // The expected bytes are copied into a string because the PPM reader hands its pixel bytes over
  // as one.
  EXPECT_TRUE(ppm.rgb == std::string(rgb.begin(), rgb.end()));
}

TEST(ImageWriter, AnotherExtensionIsRefusedAndNothingWritten) {
  ScratchFolder folder;
  const Status written = WriteImage("out.bmp", PixelArray(4, 4), 4);
  EXPECT_FALSE(written.Ok());
  EXPECT_EQ(written.Error(), "The image name must end in .png or .ppm.");
  // An empty folder shows that neither out.bmp nor a temporary file was left by the refused write.
  EXPECT_TRUE(SortedNames().empty());
}

}  // namespace
}  // namespace pelluma::fileio
