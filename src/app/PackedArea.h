// Rows of canvas pixels kept packed while they wait to be shown again: the recorded canvas's
// checkpoints. A painted canvas is mostly even patches, so zstd at its fastest level keeps its
// rows in about a tenth of their size, a third less than LZ4 does, and unpacks a full canvas's
// rows in about a millisecond (twice LZ4's time). The web page, which has no zstd, keeps them as
// they are.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "surface/PixelArray.h"

namespace pelluma {

// Rows top .. bottom - 1 of columns left .. right - 1 of an array, packed.
class PackedArea {
 public:
  PackedArea() = default;
  // That area of `pixels`, clipped to it.
  static PackedArea Pack(const PixelArray& pixels, int top, int bottom, int left, int right);
  // `rows` rows of `width` words lying one after the other in `words`, as rows `top` on of
  // columns 0 .. width - 1.
  static PackedArea Pack(const PixelArray::Word* words, int width, int top, int rows);

  int Top() const { return top_; }
  int Bottom() const { return top_ + rows_; }
  int Left() const { return left_; }
  int Right() const { return left_ + width_; }
  std::size_t Bytes() const { return bytes_.capacity(); }
  // Writes the area into `to`; false, with `to` left partly written, when it lies outside `to`
  // or does not unpack to its size.
  bool Unpack(PixelArray& to) const;

 private:
  int left_ = 0, width_ = 0, top_ = 0, rows_ = 0;
  bool packed_ = false;  // else the words as they are
  std::vector<char> bytes_;
};

// The rows above the strip at one checkpoint: packed, in pieces that together cover them (the
// tiles of a replay each pack their own), or, until the packer has got to them, a plain copy.
class CheckpointRows {
 public:
  CheckpointRows(const PixelArray& pixels, int rows);  // a plain copy of rows 0 .. rows - 1
  explicit CheckpointRows(std::vector<PackedArea> pieces);
  CheckpointRows(const CheckpointRows&) = delete;
  CheckpointRows& operator=(const CheckpointRows&) = delete;

  // The plain copy packed; on the packer's thread, while the window's may restore.
  void Pack();
  // Writes the rows into `to`; false when they cannot be had back.
  bool Restore(PixelArray& to) const;
  std::size_t Bytes() const;

 private:
  mutable std::mutex mutex_;  // around the change from the plain copy to the packed pieces
  int width_ = 0, rows_ = 0;
  std::vector<PixelArray::Word> plain_;
  std::vector<PackedArea> packed_;
};

// A thread packing the checkpoints handed to it, oldest first, so that the window's thread only
// copies their rows; one dropped before its turn is passed over. A build without threads packs
// at once.
class CheckpointPacker {
 public:
  CheckpointPacker() = default;
  ~CheckpointPacker();  // stops at once; what is not packed stays a plain copy
  CheckpointPacker(const CheckpointPacker&) = delete;
  CheckpointPacker& operator=(const CheckpointPacker&) = delete;

  void Hand(const std::shared_ptr<CheckpointRows>& rows);
  // Until everything handed so far is packed or passed over.
  void Wait();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::weak_ptr<CheckpointRows>> waiting_;
  bool packing_ = false, stopping_ = false;
  std::thread thread_;  // started with the first checkpoint
};

}  // namespace pelluma
