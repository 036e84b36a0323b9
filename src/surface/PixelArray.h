// The client area as an array of pixels, and the rectangle of it changed since the host last
// pushed it to the screen.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "surface/Colour.h"

namespace pelluma {

// Pixels are stored as the bytes red, green, blue, 255 (a 32-bit little-endian word 0xFFBBGGRR),
// which Qt shows directly as QImage::Format_RGBX8888; GetPixel hands back the colour without the
// top byte, as the platform did.
class PixelArray {
 public:
  using Word = std::uint32_t;
  static constexpr Word Opaque = 0xFF000000u;

  PixelArray(int width, int height) : width_(width), height_(height), words_(std::size_t(width) * height, White | Opaque) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  Word* Data() { return words_.data(); }
  const Word* Data() const { return words_.data(); }
  Word* Row(int y) { return words_.data() + std::size_t(y) * width_; }
  const Word* Row(int y) const { return words_.data() + std::size_t(y) * width_; }

  bool Contains(int x, int y) const { return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_); }

  static constexpr Word ToWord(Colour c) { return (c & 0x00FFFFFFu) | Opaque; }
  static constexpr Colour FromWord(Word w) { return w & 0x00FFFFFFu; }

  void Set(int x, int y, Colour c) {
    if (!Contains(x, y)) return;
    Row(y)[x] = ToWord(c);
    MarkDirty(x, y, x, y);
  }
  Colour Get(int x, int y) const { return Contains(x, y) ? FromWord(Row(y)[x]) : InvalidColour; }

  void Fill(Colour c) {
    std::fill(words_.begin(), words_.end(), ToWord(c));
    MarkDirty(0, 0, width_ - 1, height_ - 1);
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
  Rect TakeDirty() {
    Rect r = dirty_;
    dirty_ = {};
    return r;
  }
  const Rect& Dirty() const { return dirty_; }

 private:
  int width_;
  int height_;
  std::vector<Word> words_;
  Rect dirty_;
};

}  // namespace pelluma
