/*
 * Turns canvas rows into zstd-compressed bytes and back, or keeps the raw bytes where compression
 * is not built in or fails. A CheckpointRows made from a pixel array starts as a plain copy; the
 * packer's thread takes it from a queue and calls Pack, which swaps the copy for packed strips.
 * Restore may run on another thread meanwhile and uses whichever form it finds. One mutex in each
 * CheckpointRows guards that swap, another in the packer guards its queue and flags.
 */
#include "app/PackedArea.h"

#include <algorithm>
#include <cstring>
#include <new>

#if PELLUMA_ZSTD
#include <zstd.h>
#endif

namespace pelluma {
namespace {

using Word = PixelArray::Word;

// A plain copy is packed in strips of this many rows: unpacking one needs no more room than the
// strip's (a full canvas's rows at once would be fresh pages every time), and packs as well.
constexpr int StripRows = 32;

#if PELLUMA_ZSTD
constexpr int PackingLevel = 1;
#endif

// The bytes packed, when they can be.
bool PackBytes(const Word* words, std::size_t count, std::vector<char>& bytes) {
  const char* from = reinterpret_cast<const char*>(words);
  const std::size_t size = count * sizeof(Word);
#if PELLUMA_ZSTD
  std::vector<char> room(ZSTD_compressBound(size));
  const std::size_t packed = ZSTD_compress(room.data(), room.size(), from, size, PackingLevel);
  if (!ZSTD_isError(packed)) {
    // Copied out at its exact length, so that the worst-case room is freed here and not kept with
    // the area.
    bytes.assign(room.data(), room.data() + packed);
    return true;
  }
#endif
  bytes.assign(from, from + size);
  return false;
}

bool UnpackBytes(const std::vector<char>& bytes, bool packed, Word* words, std::size_t count) {
  const std::size_t size = count * sizeof(Word);
  if (!packed) {
    if (bytes.size() != size) return false;
    std::memcpy(words, bytes.data(), size);
    return true;
  }
#if PELLUMA_ZSTD
  return ZSTD_decompress(words, size, bytes.data(), bytes.size()) == size;  // an error code is never `size`
#else
  return false;
#endif
}

}  // namespace

PackedArea PackedArea::Pack(const PixelArray& pixels, int top, int bottom, int left, int right) {
  // Clipping comes before the size is worked out: rows 90 to 120 of a 100-row array become top 90
  // and 10 rows, and an area wholly outside has no words.
  top = std::max(top, 0), bottom = std::min(bottom, pixels.Height());
  left = std::max(left, 0), right = std::min(right, pixels.Width());
  const int width = std::max(right - left, 0), rows = std::max(bottom - top, 0);
  std::vector<Word> words(std::size_t(width) * std::size_t(rows));
  for (int y = 0; y < rows; ++y) std::copy_n(pixels.Row(top + y) + left, width, words.data() + std::size_t(y) * width);
  PackedArea packed = Pack(words.data(), width, top, rows);
  packed.left_ = left;
  return packed;
}

PackedArea PackedArea::Pack(const Word* words, int width, int top, int rows) {
  PackedArea packed;
  packed.width_ = width, packed.top_ = top, packed.rows_ = rows;
  packed.packed_ = PackBytes(words, std::size_t(width) * std::size_t(rows), packed.bytes_);
  return packed;
}

// The words are unpacked into a buffer of their own because the area's rows lie apart in a wider
// target. Both checks come before the first row is copied.
bool PackedArea::Unpack(PixelArray& to) const {
  if (left_ < 0 || Right() > to.Width() || top_ < 0 || Bottom() > to.Height()) return false;
  std::vector<Word> words(std::size_t(width_) * std::size_t(rows_));
  if (!UnpackBytes(bytes_, packed_, words.data(), words.size())) return false;
  for (int y = 0; y < rows_; ++y) std::copy_n(words.data() + std::size_t(y) * width_, width_, to.Row(top_ + y) + left_);
  return true;
}

CheckpointRows::CheckpointRows(const PixelArray& pixels, int rows)
    : width_(pixels.Width()), rows_(rows), plain_(std::size_t(width_) * std::size_t(rows)) {
  for (int y = 0; y < rows; ++y) std::copy_n(pixels.Row(y), width_, plain_.data() + std::size_t(y) * width_);
}

CheckpointRows::CheckpointRows(std::vector<PackedArea> pieces) : packed_(std::move(pieces)) {}

void CheckpointRows::Pack() {
  // Only this call changes the plain copy, so it is read without the lock.
  if (plain_.empty()) return;
  // Packed without the lock, so a Restore need not wait. 70 rows give strips at 0, 32 and 64, the
  // last of 6 rows. If memory runs out here, no member has changed yet.
  std::vector<PackedArea> packed;
  for (int top = 0; top < rows_; top += StripRows)
    packed.push_back(
        PackedArea::Pack(plain_.data() + std::size_t(top) * width_, width_, top, std::min(StripRows, rows_ - top)));
  // Declared before the lock, so it is destroyed after it: the plain copy's memory is freed with
  // the mutex already released.
  std::vector<Word> dropped;
  const std::lock_guard lock(mutex_);
  packed_ = std::move(packed);
  dropped.swap(plain_);
}

bool CheckpointRows::Restore(PixelArray& to) const {
  const std::lock_guard lock(mutex_);
  if (!plain_.empty()) {
    if (to.Width() != width_ || to.Height() < rows_) return false;
    for (int y = 0; y < rows_; ++y) std::copy_n(plain_.data() + std::size_t(y) * width_, width_, to.Row(y));
    return true;
  }
  // Stops at the first piece that fails; the pieces before it are already written into `to`.
  return std::all_of(packed_.begin(), packed_.end(), [&](const PackedArea& p) { return p.Unpack(to); });
}

std::size_t CheckpointRows::Bytes() const {
  const std::lock_guard lock(mutex_);
  std::size_t bytes = plain_.capacity() * sizeof(Word);
  for (const PackedArea& p : packed_) bytes += p.Bytes();
  return bytes;
}

CheckpointPacker::~CheckpointPacker() {
  {
    // Set under the mutex, or Run could test the flag, miss the notification and then sleep on
    // while join waits for it.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CheckpointPacker::Hand(const std::shared_ptr<CheckpointRows>& rows) {
#if PELLUMA_SINGLE_THREAD
  rows->Pack();
#else
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(rows);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  // Run and Wait sleep on the same condition, so waking just one could wake the wrong one.
  changed_.notify_all();
#endif
}

void CheckpointPacker::Wait() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: Run takes an entry out before packing it.
  changed_.wait(lock, [&] { return waiting_.empty() && !packing_; });
}

void CheckpointPacker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    // The queue holds weak pointers, so it keeps no dropped checkpoint alive; this one stays alive
    // until its packing is over.
    const std::shared_ptr<CheckpointRows> rows = waiting_.front().lock();
    waiting_.pop_front();
    packing_ = true;
    lock.unlock();
    try {
      if (rows) rows->Pack();
    } catch (const std::bad_alloc&) {
      // Too little memory left to pack: the plain copy stays.
    }
    lock.lock();
    packing_ = false;
    changed_.notify_all();
  }
}

}  // namespace pelluma
