// The pixel array's padded rows, its bands, its row-wise comparison and its run fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/SamePixels.h"
#include "surface/PixelArray.h"
#include "surface/VectorLevel.h"

namespace pelluma::test {
namespace {

TEST(PixelArray, RowsOfTheClientAreaAreNotAMultipleOfOneKilobyteApart) {
  for (const int width : {1, 8, 255, 256, 1000, 1024, 2048}) {
    const PixelArray p(width, 3);
    EXPECT_GE(p.Stride(), width);
    EXPECT_NE(p.Stride() % 256, 0) << width;
    EXPECT_EQ(p.Row(2) - p.Row(0), 2 * p.Stride());
  }
  EXPECT_EQ(PixelArray(1024, 728).Stride(), 1040);
}

TEST(PixelArray, ComparesRowsNotPadding) {
  PixelArray a(20, 4), b(20, 4);
  EXPECT_TRUE(SamePixels(a, b));
  b.Set(19, 3, Rgb(1, 2, 3));
  EXPECT_FALSE(SamePixels(a, b));
  EXPECT_TRUE(SamePixels(a, b, 3));
  // The words past the end of a row are no pixels.
  a.Row(0)[20] = 12345;
  EXPECT_TRUE(SamePixels(a, b, 3));
  const PixelArray copy = b;
  EXPECT_TRUE(SamePixels(copy, b));
  EXPECT_NE(copy.Row(0), b.Row(0));
  PixelArray moved = std::move(b);
  EXPECT_TRUE(SamePixels(copy, moved));
  moved.Set(0, 0, Rgb(4, 5, 6));
  EXPECT_EQ(moved.Get(0, 0), Rgb(4, 5, 6));
}

TEST(PixelArray, ABandWritesOnlyItsRowsAndKeepsItsOwnChangedRectangle) {
  PixelArray whole(10, 8);
  whole.TakeDirty();
  PixelArray band = PixelArray::Band(whole, 3, 5);
  EXPECT_EQ(band.Row(4), whole.Row(4));
  for (int y = 0; y < 8; ++y) band.Set(2, y, Rgb(9, 9, 9));
  band.Fill(Rgb(1, 1, 1));
  for (int y = 0; y < 8; ++y) EXPECT_EQ(whole.Get(2, y), y == 3 || y == 4 ? Rgb(1, 1, 1) : White) << y;
  EXPECT_EQ(band.Get(0, 0), White);  // reads reach every row
  EXPECT_TRUE(whole.TakeDirty().Empty());
  const PixelArray::Rect changed = band.TakeDirty();
  EXPECT_EQ(changed.top, 3);
  EXPECT_EQ(changed.bottom, 4);
  int x0 = -5, x1 = 50;
  EXPECT_FALSE(band.ClipRowSpan(5, x0, x1));
  EXPECT_TRUE(band.ClipRowSpan(4, x0, x1));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 9);
}

}  // namespace
}  // namespace pelluma::test

namespace pelluma::test {
namespace {

// The fill of the opaque runs, against std::fill on every length and offset up to 40 words:
// exactly the run's words change.
TEST(PixelArrayFillRun, SetsExactlyTheRunLikeStdFill) {
  for (int start = 0; start < 8; ++start)
    for (int length = 0; length <= 40; ++length) {
      std::vector<PixelArray::Word> fast(64, 7u), plain(64, 7u);
      PixelArray::FillRun(fast.data() + start, fast.data() + start + length, 0xFF123456u);
      std::fill(plain.begin() + start, plain.begin() + start + length, 0xFF123456u);
      ASSERT_EQ(fast, plain) << start << " " << length;
    }
}

// FillRun sets exactly first .. last - 1, at every length and start, at both vector levels
// (from PixelArray::LongRun words on the AVX2 form, where the machine has it).
TEST(PixelArray, FillRunSetsExactlyTheRunAtEveryLengthStartAndVectorLevel) {
  for (const VectorLevel level : {VectorLevel::Sse2, VectorLevel::Avx2, VectorLevel::Avx512}) {
    if (int(level) > int(MachineVectorLevel())) continue;
    const VectorLevel was = UseVectorLevel(level);
    constexpr PixelArray::Word Before = 0x01020304u, Paint = 0xFF332211u;
    std::vector<PixelArray::Word> words(8 + 600 + 8);
    for (int start = 0; start < 8; ++start) {
      for (int length = 0; length <= 600; ++length) {
        std::fill(words.begin(), words.end(), Before);
        PixelArray::FillRun(words.data() + start, words.data() + start + length, Paint);
        for (int i = 0; i < int(words.size()); ++i)
          ASSERT_EQ(words[std::size_t(i)], i >= start && i < start + length ? Paint : Before)
              << "level " << int(level) << " start " << start << " length " << length << " word " << i;
      }
    }
    UseVectorLevel(was);
  }
}

}  // namespace
}  // namespace pelluma::test
