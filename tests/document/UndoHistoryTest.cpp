// Undo and redo on the picture and the point buffer alone: what a save would store follows every
// step back and forth exactly, through strokes cut by full buffers, paint changes, saves and
// take-backs, and down through the strokes of a picture that came without steps.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/PictureFile.h"
#include "document/UndoHistory.h"

namespace pelluma::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes a save would write now, leaving the picture and buffer as they are.
Bytes SaveBytes(const PictureDocument& picture, const PointRecorder& recorder) {
  PictureDocument copy(picture.Capacity(), picture.GrowthStep());
  picture.ForEach([&](const StrokeRecord& r) { copy.Append(std::make_unique<StrokeRecord>(r)); });
  PointRecorder buffer = recorder;
  if (buffer.PointCount() != 0) (void)buffer.StoreBuffer(copy);
  return SerializePicture(copy);
}

struct Scene {
  PictureDocument picture;
  PointRecorder recorder;
  UndoHistory history;
  std::mt19937 rng{2207};

  int In(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A press, a drag and a release as the window records them; long ones fill whole buffers.
  void Stroke() {
    static constexpr StrokePaint paints[] = {{0, 200, 10, 10, 9}, {6, 10, 10, 200, 30}, {0, 0, 0, 0, 1}};
    recorder.StopRecording();
    history.BeforeStroke(picture, recorder);
    (void)recorder.BeginStroke(picture, paints[In(0, 2)], In(0, 3) != 0, In(0, 1000), In(0, 500), In(0, 1) == 1);
    history.StrokeStarted(picture, recorder);
    const int points = In(0, 9) == 0 ? In(1500, 4500) : In(0, 40);
    for (int i = 0; i < points; ++i) (void)recorder.AppendPoint(picture, In(0, 1000), In(0, 500));
    (void)recorder.CloseStroke(picture);
  }
  void Save() {
    if (recorder.PointCount() != 0) (void)recorder.StoreBuffer(picture);
  }
  Bytes Now() const { return SaveBytes(picture, recorder); }
};

// A model of what every position of the history would save: `past` below the present, `future`
// above it.
TEST(UndoHistory, EveryStepBackAndForthSavesWhatThatPositionSaved) {
  Scene s;
  std::vector<Bytes> past, future;
  Bytes now = s.Now(), lastSave = now;
  std::size_t lastSaveDepth = 0;
  for (int step = 0; step < 800; ++step) {
    const int what = s.In(0, 99);
    if (what < 40) {
      past.push_back(now);
      future.clear();
      s.Stroke();
      now = s.Now();
      if (lastSaveDepth >= past.size()) lastSaveDepth = SIZE_MAX;  // that save is no longer reachable
    } else if (what < 50) {
      s.Save();
      ASSERT_EQ(s.Now(), now) << "step " << step;
      lastSave = now;
      lastSaveDepth = past.size();
    } else if (what < 75) {
      const bool did = s.history.Undo(s.picture, s.recorder).has_value();
      ASSERT_EQ(did, !past.empty()) << "step " << step;
      if (!did) continue;
      future.push_back(now);
      now = past.back();
      past.pop_back();
      ASSERT_EQ(s.Now(), now) << "step " << step;
      // And straight back: redo, then undo again, change nothing.
      ASSERT_TRUE(s.history.Redo(s.picture, s.recorder));
      ASSERT_EQ(s.Now(), future.back()) << "step " << step;
      ASSERT_TRUE(s.history.Undo(s.picture, s.recorder));
      ASSERT_EQ(s.Now(), now) << "step " << step;
    } else if (what < 90) {
      const bool did = s.history.Redo(s.picture, s.recorder).has_value();
      ASSERT_EQ(did, !future.empty()) << "step " << step;
      if (!did) continue;
      past.push_back(now);
      now = future.back();
      future.pop_back();
      ASSERT_EQ(s.Now(), now) << "step " << step;
    } else {
      s.recorder.StopRecording();  // the right press
      const Bytes before = now;
      if (!s.history.TakeBack(s.picture, s.recorder)) {
        ASSERT_EQ(s.Now(), now);
        continue;
      }
      now = s.Now();
      if (!past.empty() && now == past.back()) {
        past.pop_back();  // it was the undo of the last stroke
      }
      future.push_back(before);
      ASSERT_TRUE(s.history.Redo(s.picture, s.recorder));
      ASSERT_EQ(s.Now(), before) << "step " << step;
      ASSERT_TRUE(s.history.Undo(s.picture, s.recorder));
      ASSERT_EQ(s.Now(), now) << "step " << step;
    }
    if (lastSaveDepth == past.size()) {
      ASSERT_EQ(now, lastSave) << "step " << step;
    }
  }
}

TEST(UndoHistory, UndoingEveryStrokeSinceASaveGivesTheSavedBytes) {
  Scene s;
  for (int i = 0; i < 30; ++i) s.Stroke();
  s.Save();
  const Bytes saved = s.Now();
  int strokes = 0;
  for (; strokes < 40; ++strokes) s.Stroke();
  for (int i = 0; i < strokes; ++i) {
    ASSERT_TRUE(s.history.Undo(s.picture, s.recorder));
  }
  s.Save();
  EXPECT_EQ(s.Now(), saved);
  EXPECT_EQ(SerializePicture(s.picture), saved);
}

// A picture with no steps (as opened): undo finds each stroke by its start code, down to the empty
// canvas, and redo gives the picture back byte for byte.
TEST(UndoHistory, APictureWithoutStepsIsUndoneToEmptyAndRedoneWhole) {
  Scene s;
  for (int i = 0; i < 60; ++i) s.Stroke();
  s.Save();
  const Bytes opened = s.Now();
  s.history.Clear();
  int undone = 0;
  while (s.history.Undo(s.picture, s.recorder)) ++undone;
  EXPECT_EQ(undone, 60);
  EXPECT_EQ(s.picture.Count(), 0);
  EXPECT_EQ(s.recorder.PointCount(), 0);
  EXPECT_FALSE(s.history.CanUndo(s.picture, s.recorder));
  while (s.history.Redo(s.picture, s.recorder)) {
  }
  EXPECT_EQ(SerializePicture(s.picture), opened);
  EXPECT_EQ(s.recorder.PointCount(), 0);
}

TEST(UndoHistory, ANewStrokeDropsWhatCouldBeRedone) {
  Scene s;
  s.Stroke();
  s.Stroke();
  ASSERT_TRUE(s.history.Undo(s.picture, s.recorder));
  EXPECT_TRUE(s.history.CanRedo());
  s.Stroke();
  EXPECT_FALSE(s.history.CanRedo());
}

}  // namespace
}  // namespace pelluma::test
