// The client area as an array of pixels, and the rectangle of it changed since the host last
// pushed it to the screen.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "surface/Colour.h"
#include "surface/VectorLevel.h"

namespace pelluma {

// Pixels are stored as the bytes red, green, blue, 255 (a 32-bit little-endian word 0xFFBBGGRR),
// which Qt shows directly as QImage::Format_RGBX8888; GetPixel hands back the colour without the
// top byte.
//
// Rows lie Stride() words apart, a little more than the width: with rows of exactly 1,024
// words (4 KB) every pixel of a column would fall into the same cache set, and the engines'
// column runs would miss the cache on nearly every pixel. Only Row(y) knows where a row is.
//
// A tile (Tile(), or Band() for whole rows) is a view of a rectangle of another array: it reads
// every pixel of that array but writes only its own, and keeps its own changed rectangle, so
// that one thread per tile can paint the same picture into one array at once.
class PixelArray {
 public:
  using Word = std::uint32_t;
  static constexpr Word Opaque = 0xFF000000u;

  PixelArray(int width, int height)
      : width_(width),
        height_(height),
        stride_(StrideFor(width)),
        writeTop_(0),
        writeBottom_(height),
        writeRight_(width),
        storage_(std::size_t(stride_) * std::size_t(height), White | Opaque),
        base_(storage_.data()) {}

  PixelArray(const PixelArray& other) { *this = other; }
  // A moved vector keeps its buffer, so base_ stays right for an owner and for a band.
  PixelArray(PixelArray&&) noexcept = default;
  PixelArray& operator=(PixelArray&&) noexcept = default;
  PixelArray& operator=(const PixelArray& other) {
    if (this == &other) return *this;
    width_ = other.width_, height_ = other.height_, stride_ = other.stride_;
    writeTop_ = other.writeTop_, writeBottom_ = other.writeBottom_;
    writeLeft_ = other.writeLeft_, writeRight_ = other.writeRight_;
    storage_ = other.storage_;
    base_ = storage_.empty() ? other.base_ : storage_.data();
    dirty_ = other.dirty_;
    return *this;
  }

  // Rows top .. bottom - 1 of `whole` (clamped to what it may write) as a band that shares its
  // pixels.
  static PixelArray Band(PixelArray& whole, int top, int bottom) {
    return Tile(whole, top, bottom, whole.writeLeft_, whole.writeRight_);
  }
  // Columns left .. right - 1 of those rows.
  static PixelArray Tile(PixelArray& whole, int top, int bottom, int left, int right) {
    return PixelArray(whole, std::max(top, whole.writeTop_), std::min(bottom, whole.writeBottom_),
                      std::max(left, whole.writeLeft_), std::min(right, whole.writeRight_));
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }  // words from one row to the next
  Word* Row(int y) { return base_ + std::size_t(y) * std::size_t(stride_); }
  const Word* Row(int y) const { return base_ + std::size_t(y) * std::size_t(stride_); }

  // The rows and columns this array may write: all of them, or a tile's.
  int WriteTop() const { return writeTop_; }
  int WriteBottom() const { return writeBottom_; }  // one past the last
  int WriteLeft() const { return writeLeft_; }
  int WriteRight() const { return writeRight_; }  // one past the last

  bool Contains(int x, int y) const { return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_); }
  bool Writable(int x, int y) const { return x >= writeLeft_ && x < writeRight_ && y >= writeTop_ && y < writeBottom_; }

  // Clips the span x0 .. x1 of row y to the writable pixels; false when nothing is left. The
  // painters' row runs clip through it (the engines' runs clip to the writable rectangle
  // themselves).
  bool ClipRowSpan(int y, int& x0, int& x1) const {
    if (y < writeTop_ || y >= writeBottom_) return false;
    x0 = std::max(x0, writeLeft_);
    x1 = std::min(x1, writeRight_ - 1);
    return x0 <= x1;
  }

  static constexpr Word ToWord(Colour c) { return (c & 0x00FFFFFFu) | Opaque; }

  // Sets first .. last - 1 to w, four words a store, the last four ending at `last` (they may
  // overlap the ones before): the painters' fills are short runs of one row, which std::fill
  // leaves to a word-by-word loop.
  static void FillRun(Word* first, Word* last, Word w) {
    if (last - first >= LongRun && VectorsReach(VectorLevel::Avx2)) return FillLongRunAvx2(first, last, w);
    using Four = Word __attribute__((vector_size(16)));
    const Four four = {w, w, w, w};
    if (last - first < 4) {
      for (; first != last; ++first) *first = w;
      return;
    }
    for (; last - first > 8; first += 8) {
      std::memcpy(first, &four, sizeof four);
      std::memcpy(first + 4, &four, sizeof four);
    }
    if (last - first > 4) std::memcpy(first, &four, sizeof four);
    std::memcpy(last - 4, &four, sizeof four);
  }
  // From this many words on FillRun takes the AVX2 form where the machine has it; the two
  // set the same words (the tests compare them).
  static constexpr int LongRun = 64;
  static void FillLongRunAvx2(Word* first, Word* last, Word w);
  static constexpr Colour FromWord(Word w) { return w & 0x00FFFFFFu; }

  void Set(int x, int y, Colour c) {
    if (!Writable(x, y)) return;
    Row(y)[x] = ToWord(c);
    MarkDirty(x, y, x, y);
  }
  Colour Get(int x, int y) const { return Contains(x, y) ? FromWord(Row(y)[x]) : InvalidColour; }

  void Fill(Colour c) {
    if (writeLeft_ >= writeRight_) return;
    for (int y = writeTop_; y < writeBottom_; ++y) FillRun(Row(y) + writeLeft_, Row(y) + writeRight_, ToWord(c));
    MarkDirty(writeLeft_, writeTop_, writeRight_ - 1, writeBottom_ - 1);
  }

  // The changed rectangle, inclusive; empty when left > right.
  struct Rect {
    int left = 1, top = 1, right = 0, bottom = 0;
    bool Empty() const { return left > right; }
  };
  void MarkDirty(int left, int top, int right, int bottom) {
    if (dirty_.Empty()) {
      dirty_ = {left, top, right, bottom};
      return;
    }
    dirty_.left = std::min(dirty_.left, left);
    dirty_.top = std::min(dirty_.top, top);
    dirty_.right = std::max(dirty_.right, right);
    dirty_.bottom = std::max(dirty_.bottom, bottom);
  }
  void MarkDirty(const Rect& r) {
    if (!r.Empty()) MarkDirty(r.left, r.top, r.right, r.bottom);
  }
  Rect TakeDirty() {
    Rect r = dirty_;
    dirty_ = {};
    return r;
  }

 private:
  PixelArray(PixelArray& whole, int top, int bottom, int left, int right)
      : width_(whole.width_),
        height_(whole.height_),
        stride_(whole.stride_),
        writeTop_(top),
        writeBottom_(std::max(top, bottom)),
        writeLeft_(left),
        writeRight_(std::max(left, right)),
        base_(whole.base_) {}

  // The width rounded up to whole cache lines (16 words), plus one line more when that would
  // make the rows a multiple of 1 KB apart.
  static int StrideFor(int width) {
    const int lines = (std::max(width, 1) + 15) / 16 * 16;
    return lines % 256 == 0 ? lines + 16 : lines;
  }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int writeTop_ = 0;
  int writeBottom_ = 0;
  int writeLeft_ = 0;
  int writeRight_ = 0;
  std::vector<Word> storage_;  // empty in a band
  Word* base_ = nullptr;
  Rect dirty_;
};

}  // namespace pelluma
