// The replay against a golden table: 1,200 seeded random pictures (RandomPictures.h), each
// replayed on a fresh white client area; the hash of every canvas row and of the state the
// replay leaves (history, StrokeJoined, SegmentDx/Dy) must equal the value recorded in
// ReplayGolden.inc, written by the replay before the padded rows, the clipped passes and the
// parallel replay came in; the same at every thread count and vector level. Set PELLUMA_WRITE_REPLAY_GOLDEN=FILE to
// write the table anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "painting/PaintingTestSupport.h"
#include "painting/PictureReplay.h"
#include "painting/RandomPictures.h"
#include "painting/TiledReplay.h"
#include "surface/VectorLevel.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

constexpr std::uint64_t GoldenReplay[] = {
#include "painting/ReplayGolden.inc"
};
constexpr int PictureCount = int(std::size(GoldenReplay));

struct Hash {
  std::uint64_t h = 0xCBF29CE484222325ull;
  void Add(std::uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
  }
};

std::uint64_t CanvasHash(const PixelArray& pixels) {
  Hash hash;
  for (int y = 0; y < pixels.Height(); ++y) {
    const PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); x += 2) hash.Add(row[x] | std::uint64_t(row[x + 1]) << 32);
  }
  return hash.h;
}

std::uint64_t StateHash(const StrokeHistory& h, bool strokeJoined, SegmentDelta delta) {
  Hash hash;
  for (const HistoryPoint& p : {h.Prev1, h.Prev2, h.Prev3})
    hash.Add(std::uint16_t(p.x) | std::uint32_t(std::uint16_t(p.y)) << 16);
  hash.Add(std::uint16_t(strokeJoined));
  hash.Add(std::uint16_t(delta.Dx) | std::uint32_t(std::uint16_t(delta.Dy)) << 16);
  return hash.h;
}

std::uint64_t SerialReplayHash(int seed) {
  const RandomPicture p = MakeRandomPicture(std::uint64_t(seed));
  Client c;
  PictureReplay replay(c.Target(), p.strokeJoined, {p.segmentDx, p.segmentDy});
  replay.ReplayPicture(p.picture);
  return CanvasHash(c.pixels) ^ (StateHash(replay.History(), replay.StrokeJoined(), replay.Delta()) * 3);
}

// The same picture on `threads` threads, in tiles; splitFreely: as ReplayControl has it, with
// the pieces split off counted in `pieces`.
std::uint64_t TiledReplayHash(int seed, int threads, bool splitFreely = false, int* pieces = nullptr) {
  const RandomPicture p = MakeRandomPicture(std::uint64_t(seed));
  Client c;
  ReplayControl control;
  control.threads = threads;
  control.splitFreely = splitFreely;
  const ReplayEnd end =
      ReplayInTiles(c.pixels, Discs(), Strip, p.picture, p.strokeJoined, {p.segmentDx, p.segmentDy}, control);
  EXPECT_TRUE(end.completed);
  if (pieces) *pieces += end.pieces;
  return CanvasHash(c.pixels) ^ (StateHash(end.history, end.strokeJoined, end.delta) * 3);
}

// Holds the pixel kernels to one vector level for a test's life.
struct VectorLevelFor {
  explicit VectorLevelFor(VectorLevel level) : was(UseVectorLevel(level)) {}
  ~VectorLevelFor() { UseVectorLevel(was); }
  VectorLevel was;
};

void ExpectTheGoldenTable(const std::function<std::uint64_t(int)>& hash) {
  ASSERT_GE(PictureCount, 1000);
  int failures = 0;
  for (int i = 0; i < PictureCount && failures < 10; ++i) {
    const std::uint64_t h = hash(i);
    EXPECT_EQ(h, GoldenReplay[i]) << "random picture " << i;
    failures += h != GoldenReplay[i];
  }
}

TEST(ReplayGolden, SerialReplayPaintsEveryRandomPictureAsRecorded) {
  if (const char* out = std::getenv("PELLUMA_WRITE_REPLAY_GOLDEN")) {
    std::ofstream file(out);
    for (int i = 0; i < 1200; ++i) file << "0x" << std::hex << SerialReplayHash(i) << "ull,\n";
    GTEST_SKIP() << "wrote " << out;
  }
  ExpectTheGoldenTable(SerialReplayHash);
}

// Every thread count (0: as many as the replay chooses), each with every vector level the
// machine has; the thread counts put the tile edges on many rows and columns.
class TiledGolden : public ::testing::TestWithParam<std::tuple<int, VectorLevel>> {};

TEST_P(TiledGolden, TiledReplayPaintsEveryRandomPictureAsTheSerialReplay) {
  const int threads = std::get<0>(GetParam());
  const VectorLevel level = std::get<1>(GetParam());
  if (int(level) > int(MachineVectorLevel())) GTEST_SKIP() << "the machine lacks the vector level";
  const VectorLevelFor held(level);
  if (threads < 0) return ExpectTheGoldenTable(SerialReplayHash);
  ExpectTheGoldenTable([threads](int seed) { return TiledReplayHash(seed, threads); });
}

// Threads that have finished their tiles take pieces of the others' as often as they ask: each
// piece carries on from the record its tile had reached, with the state the tile had there.
TEST(ReplayGolden, TilesSplitForThreadsThatFinishedPaintEveryRandomPictureAsRecorded) {
  for (const int threads : {3, 15}) {
    SCOPED_TRACE(threads);
    int pieces = 0;
    ExpectTheGoldenTable([&](int seed) { return TiledReplayHash(seed, threads, true, &pieces); });
#if !PELLUMA_SINGLE_THREAD
    EXPECT_GT(pieces, 0);
#endif
  }
}

// -1: the serial replay.
INSTANTIATE_TEST_SUITE_P(ThreadsAndVectors, TiledGolden,
                         ::testing::Combine(::testing::Values(-1, 1, 2, 3, 7, 15, 0),
                                            ::testing::Values(VectorLevel::Sse2, VectorLevel::Avx2,
                                                              VectorLevel::Avx512)),
                         [](const auto& info) {
                           const int threads = std::get<0>(info.param);
                           return (threads < 0    ? std::string("Serial")
                                   : threads == 0 ? std::string("AllCores")
                                                  : std::to_string(threads) + "Threads") +
                                  (std::get<1>(info.param) == VectorLevel::Avx512 ? "Avx512"
                                   : std::get<1>(info.param) == VectorLevel::Avx2 ? "Avx2"
                                                                                  : "Sse2");
                         });

}  // namespace
}  // namespace pelluma::test
