// The recorded canvas goes back to any record count from its checkpoints, those it kept while
// catching up and those a tiled replay left it, and shows exactly the replay of those records;
// the checkpoints' rows are kept packed, and given back exactly.
#include <gtest/gtest.h>

#include <random>

#include "app/RecordedCanvas.h"
#include "painting/DeepPictures.h"
#include "palette/StripLayout.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

constexpr int Width = 1024, Height = 728;
constexpr std::int16_t StripTop = WindowStripTop;

const DiscTable& Discs() {
  static const DiscTable discs;
  return discs;
}

// Records of a few short strokes each, in changing paints, some watery.
PictureDocument Picture(int records) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  std::mt19937 rng(91);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  while (picture.Count() < records) {
    const StrokePaint paint{std::uint8_t(in(0, 1) * in(1, 9)), std::uint8_t(in(0, 255)), std::uint8_t(in(0, 255)),
                            std::uint8_t(in(0, 255)), std::uint8_t(in(1, 25))};
    for (int s = in(1, 3); s > 0; --s) {
      int x = in(0, 1000), y = in(0, 500);
      (void)recorder.BeginStroke(picture, paint, true, x, y, in(0, 3) != 0);
      for (int i = in(0, 12); i > 0; --i) (void)recorder.AppendPoint(picture, x += in(-20, 20), y += in(-20, 20));
      (void)recorder.CloseStroke(picture);
    }
    (void)recorder.StoreBuffer(picture);
  }
  return picture;
}

PictureDocument FirstRecords(const PictureDocument& picture, int n) {
  PictureDocument part(LargestPictureCapacity, 50);
  for (int i = 0; i < n; ++i) part.Append(std::make_unique<StrokeRecord>(picture.Record(i)));
  return part;
}

std::vector<PixelArray::Word> CanvasRows(const PixelArray& p) { return {p.Row(0), p.Row(StripTop)}; }

std::vector<PixelArray::Word> ReplayOf(const PictureDocument& picture) {
  PixelArray pixels(Width, Height);
  DrawingSurface surface(pixels);
  PictureReplay({surface, Discs(), StripTop}).ReplayPicture(picture);
  return CanvasRows(pixels);
}

// Back to random record counts and forward again, each shown against a fresh replay.
void ExpectEveryRewindShowsTheReplay(RecordedCanvas& canvas, const PictureDocument& picture, unsigned seed) {
  std::mt19937 rng(seed);
  const PointRecorder empty;
  PixelArray client(Width, Height);
  for (int trial = 0; trial < 12; ++trial) {
    // Mostly near the end, as undo goes; sometimes anywhere.
    const int n = trial % 3 == 0 ? std::uniform_int_distribution<int>(0, picture.Count())(rng)
                                 : picture.Count() - std::uniform_int_distribution<int>(0, 140)(rng);
    const PictureDocument part = FirstRecords(picture, n);
    canvas.Rewind(n);
    canvas.Show(part, empty, client);
    ASSERT_TRUE(CanvasRows(client) == ReplayOf(part)) << "back to " << n << " records";
    canvas.Show(picture, empty, client);  // and forward to the end, as redo goes
  }
  EXPECT_LE(canvas.Checkpoints(), 96);
  canvas.FinishPacking();
  const std::size_t plain = sizeof(PixelArray::Word) * Width * StripTop;
  EXPECT_LT(canvas.CheckpointBytes(), canvas.Checkpoints() * plain / 4);
}

TEST(RecordedCanvas, GoesBackFromTheCheckpointsItKeptCatchingUp) {
  const PictureDocument picture = Picture(700);
  RecordedCanvas canvas(Discs(), StripTop, Width, Height);
  while (!canvas.CatchUp(picture, std::chrono::steady_clock::now())) {
  }
  canvas.FinishPacking();  // the first rewinds from packed rows, later ones also from plain copies
  ExpectEveryRewindShowsTheReplay(canvas, picture, 5);
}

TEST(RecordedCanvas, GoesBackFromTheCheckpointsATiledReplayLeft) {
  const PictureDocument picture = Picture(700);
  PixelArray replayed(Width, Height);
  auto snapshots = RecordedCanvas::PlanSnapshots(picture.Count(), StripTop);
  ReplayControl control;
  control.threads = 4;
  control.snapshots = snapshots.get();
  const ReplayEnd end = ReplayInTiles(replayed, Discs(), StripTop, picture, 0, {}, control);
  RecordedCanvas canvas(Discs(), StripTop, Width, Height);
  canvas.Prime(picture, replayed, end.strokeJoined, end.delta, std::move(snapshots));
  EXPECT_GT(canvas.Checkpoints(), 16);
  ExpectEveryRewindShowsTheReplay(canvas, picture, 6);
}

// A picture painted over so often that the tiled replay passes most records by keeps only the
// fine checkpoints near its end from its open; going back further replays from white in tiles,
// exactly as before.
TEST(RecordedCanvas, GoesBackBeforeItsCheckpointsInTilesFromWhite) {
  constexpr int W = 320, H = 240;
  constexpr std::int16_t S = 190;
  const PictureDocument picture = DeepPicture(W, H);
  PixelArray replayed(W, H);
  auto snapshots = RecordedCanvas::PlanSnapshots(picture.Count(), S);
  ReplayControl control;
  control.threads = 4;
  control.snapshots = snapshots.get();
  control.canvasRowsOnly = true;
  const ReplayEnd end = ReplayInTiles(replayed, Discs(), S, picture, false, {}, control);
  ASSERT_EQ(end.history, StrokeHistory{});
  RecordedCanvas canvas(Discs(), S, W, H);
  canvas.Prime(picture, replayed, end.strokeJoined, end.delta, std::move(snapshots));
  EXPECT_GT(canvas.Checkpoints(), 0);
  EXPECT_LE(canvas.Checkpoints(), 32);
  const PointRecorder empty;
  PixelArray client(W, H);
  for (const int n : {picture.Count() - 5, 700, 64, 63, 1, picture.Count()}) {
    const PictureDocument part = FirstRecords(picture, n);
    canvas.Rewind(n);
    canvas.Show(part, empty, client);
    PixelArray serial(W, H);
    DrawingSurface surface(serial);
    PictureReplay({surface, Discs(), S}).ReplayPicture(part);
    EXPECT_TRUE(SamePixels(client, serial, S)) << "back to " << n << " records";
  }
}

// A checkpoint whose tiles do not cover the rows above the strip once each (a tile that ran out
// of memory packing its pixels, or one handed twice) is not kept.
TEST(RecordedCanvas, KeepsOnlyCheckpointsWhoseTilesAllCame) {
  const PictureDocument picture = Picture(40);
  PixelArray replayed(Width, Height);
  DrawingSurface surface(replayed);
  PictureReplay replay({surface, Discs(), StripTop});
  auto snapshots = std::make_unique<CanvasSnapshots>(std::vector<int>{8, 12, 16}, StripTop);
  for (int r = 0; r < picture.Count(); ++r) {
    replay.ReplayRecord(picture.Record(r));
    const int records = r + 1;
    if (!snapshots->Wants(records)) continue;
    // Three tiles; the third never comes after 8 records and comes twice after 12.
    snapshots->TakeArea(records, replayed, 0, 300, 0, 500);
    snapshots->TakeArea(records, replayed, 0, 300, 500, Width);
    for (int times = records == 8 ? 0 : records == 12 ? 2 : 1; times > 0; --times)
      snapshots->TakeArea(records, replayed, 300, Height, 0, Width);
    snapshots->TakeState(records, replay.History(), replay.StrokeJoined(), replay.Delta());
  }
  RecordedCanvas canvas(Discs(), StripTop, Width, Height);
  canvas.Prime(picture, replayed, replay.StrokeJoined(), replay.Delta(), std::move(snapshots));
  EXPECT_EQ(canvas.Checkpoints(), 1);
  ExpectEveryRewindShowsTheReplay(canvas, picture, 7);
}

// An area comes back exactly, whether it packs well or not at all, and only into an array that
// holds it.
TEST(PackedArea, GivesTheAreaBackExactly) {
  std::mt19937 rng(3);
  for (const bool noise : {false, true}) {
    PixelArray pixels(300, 40), back(300, 40), narrower(250, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x)
        pixels.Row(y)[x] = PixelArray::Opaque | (noise ? rng() & 0xFFFFFF : std::uint32_t(x / 50 * 0x102030));
    const PackedArea packed = PackedArea::Pack(pixels, 5, 37, 20, 260);
    ASSERT_TRUE(packed.Unpack(back)) << "noise " << noise;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; x += 7)
        EXPECT_EQ(back.Row(y)[x] == pixels.Row(y)[x], y >= 5 && y < 37 && x >= 20 && x < 260) << x << ", " << y;
    EXPECT_FALSE(packed.Unpack(narrower));
    if (!noise) {
      EXPECT_LT(packed.Bytes(), std::size_t(240 * 32 * 4 / 20));
    }
  }
}

}  // namespace
}  // namespace pelluma::test
