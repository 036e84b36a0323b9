// Undo and redo in the real window: after every step the canvas is a fresh replay of what a save
// would store, undo then redo leaves that unchanged, and undoing back to a save gives its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "document/PictureFile.h"
#include "painting/PictureReplay.h"
#include "palette/StripLayout.h"
#include "support/TestFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

constexpr int StripTop = WindowStripTop;
constexpr int StripY = 600;  // a row of the strip's bar area

// What a save would write now, leaving the window as it is.
Bytes SaveBytes(const ScribbleWindow& w) {
  PictureDocument copy(w.Session().Picture->Capacity(), w.Session().Picture->GrowthStep());
  w.Session().Picture->ForEach([&](const StrokeRecord& r) { copy.Append(std::make_unique<StrokeRecord>(r)); });
  PointRecorder buffer = w.Session().Recorder;
  if (buffer.PointCount() != 0) (void)buffer.StoreBuffer(copy);
  return SerializePicture(copy);
}

std::vector<PixelArray::Word> CanvasRows(const PixelArray& p) { return {p.Row(0), p.Row(StripTop)}; }

// The canvas a fresh window shows after opening those bytes: the serial replay on white.
std::vector<PixelArray::Word> ReplayOf(const Bytes& bytes) {
  PictureReadResult read = ParsePicture(bytes);
  EXPECT_TRUE(read.Ok());
  static const DiscTable discs;
  PixelArray pixels(1024, 728);
  DrawingSurface surface(pixels);
  PictureReplay replay({surface, discs, StripTop});
  replay.ReplayPicture(**read);
  return CanvasRows(pixels);
}

struct Session {
  ScratchFolder folder;
  WindowHarness h;
  ScribbleWindow& w = h.Window();
  std::mt19937 rng{1822};
  int In(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  Session() {
    h.Timer();
    // A red mixture for the right button and the tubes its strip presses add.
    h.LeftDown(MouseX(8), 564);
    h.LeftUp(MouseX(8), 564);
  }

  // A stroke of either button, joined or as dabs; one in ten fills more than a block.
  void Stroke() {
    if (In(0, 2) == 0) h.LeftClick(MouseX(In(2, w.Strip().TubeCount)), SwatchRowY);  // another paint
    if (In(0, 3) == 0) h.LeftClick(MouseX(1), SwatchRowY);                           // joined or dabs
    const bool right = In(0, 3) == 0;
    int x = In(0, 1000), y = In(0, 500);
    right ? h.RightDown(x, y) : h.LeftDown(x, y);
    const int points = In(0, 9) == 0 ? In(2000, 2600) : In(0, 30);
    for (int i = 0; i < points; ++i) {
      x = std::clamp(x + In(-9, 9), -20, 1040), y = std::clamp(y + In(-9, 9), -20, 520);
      h.Move(x, y);
    }
    right ? h.RightUp(x, y) : h.LeftUp(x, y);
  }
  // A right press in the strip: a tube placed or refused, the last buffered stroke taken back.
  void TakeBack() {
    const int column = In(0, 1) == 0 ? w.Strip().TubeCount + 1 : In(0, 20);
    h.RightDown(MouseX(column), StripY);
    h.RightUp(MouseX(column), StripY);
  }
  void Save() {
    if (w.Session().Untitled) {
      h.Host().QueueChoice("picture.qfo");
      h.Menu(CM_FILESAVEAS);
    } else {
      h.Menu(CM_FILESAVE);
    }
  }
  void ExpectCanvasIsTheReplay(const char* after, int step) {
    h.Timer();  // the strip redrawn, as the desktop's ticks do between a user's steps
    ASSERT_TRUE(CanvasRows(h.Pixels()) == ReplayOf(SaveBytes(w))) << "after " << after << ", step " << step;
  }
};

TEST(UndoRedo, EveryStepShowsWhatASaveStoresAndUndoRedoChangesNothingStored) {
  Session s;
  // Each state the history has been in: what a save would store, and which state it is (a
  // stroke or a take-back that is no undo makes a new one; undo and redo go back to one).
  struct Position {
    Bytes bytes;
    int id;
  };
  std::vector<Position> past, future;
  int states = 0;
  Position now{SaveBytes(s.w), states}, saved = now;  // the fresh window counts as saved
  for (int step = 0; step < 160; ++step) {
    const int what = s.In(0, 99);
    const char* after = "";
    const auto move = [&](std::vector<Position>& from, std::vector<Position>& to) {
      to.push_back(std::move(now));
      now = std::move(from.back());
      from.pop_back();
    };
    if (what < 40) {
      after = "a stroke";
      past.push_back(now);
      future.clear();
      s.Stroke();
      now = {SaveBytes(s.w), ++states};
    } else if (what < 47) {
      after = "a save";
      s.Save();
      ASSERT_EQ(FileContents("picture.qfo"), now.bytes);
      saved = now;
    } else if (what < 72) {
      after = "an undo";
      s.h.Menu(CM_EDITUNDO);
      if (!past.empty()) move(past, future);
      ASSERT_EQ(SaveBytes(s.w), now.bytes) << "step " << step;
      if (!future.empty() && s.In(0, 1) == 0) {
        s.ExpectCanvasIsTheReplay("an undo", step);
        s.h.Menu(CM_EDITREDO);  // and straight back
        move(future, past);
        ASSERT_EQ(SaveBytes(s.w), now.bytes) << "step " << step;
        after = "an undo and a redo";
      }
    } else if (what < 90) {
      after = "a redo";
      s.h.Menu(CM_EDITREDO);
      if (!future.empty()) move(future, past);
      ASSERT_EQ(SaveBytes(s.w), now.bytes) << "step " << step;
    } else {
      after = "a take-back";
      Position before = now;
      s.TakeBack();
      if (SaveBytes(s.w) != before.bytes) {
        if (!past.empty() && SaveBytes(s.w) == past.back().bytes) {
          move(past, future);  // it was the last stroke's undo
        } else {
          future.push_back(std::move(before));
          now = {SaveBytes(s.w), ++states};
        }
      }
    }
    // Back at the last save (or the fresh picture) it is that picture, and no longer modified.
    if (now.id == saved.id) {
      ASSERT_EQ(now.bytes, saved.bytes) << "step " << step;
    }
    if (what >= 47 && what < 90) {
      ASSERT_EQ(s.w.Session().Modified, now.id != saved.id) << "after " << after << ", step " << step;
    }
    s.ExpectCanvasIsTheReplay(after, step);
    ASSERT_EQ(s.h.Host().CommandEnabled(CM_EDITREDO), !future.empty()) << "after " << after << ", step " << step;
  }
  // Every stroke since the last save undone, and saved again: the bytes of that save.
  const auto at = std::find_if(past.begin(), past.end(), [&](const Position& p) { return p.id == saved.id; });
  if (now.id != saved.id && at != past.end()) {
    for (auto n = past.end() - at; n > 0; --n) s.h.Menu(CM_EDITUNDO);
    EXPECT_FALSE(s.w.Session().Modified);
    s.Save();
    EXPECT_EQ(FileContents("picture.qfo"), saved.bytes);
  }
}

// The strokes painted since a save undone: the picture is the saved one, unmodified, and
// saving it again writes exactly the same bytes.
TEST(UndoRedo, UndoingEveryStrokeSinceASaveGivesItsBytesAgain) {
  Session s;
  for (int i = 0; i < 12; ++i) s.Stroke();
  s.Save();
  const Bytes saved = FileContents("picture.qfo");
  for (int i = 0; i < 15; ++i) s.Stroke();
  for (int i = 0; i < 15; ++i) s.h.Menu(CM_EDITUNDO);
  EXPECT_FALSE(s.w.Session().Modified);
  s.ExpectCanvasIsTheReplay("the undos", 0);
  s.h.Menu(CM_EDITREDO);
  EXPECT_TRUE(s.w.Session().Modified);
  s.h.Menu(CM_EDITUNDO);
  s.Save();
  EXPECT_EQ(FileContents("picture.qfo"), saved);
}

// A picture opened from a file is undone stroke by stroke to the empty canvas, Undo greys, and
// redone to its end it is the file's picture again, pixel for pixel and byte for byte.
TEST(UndoRedo, AnOpenedPictureGoesToTheEmptyCanvasAndBackWhole) {
  Session s;
  for (int i = 0; i < 25; ++i) s.Stroke();
  s.Save();
  const Bytes file = FileContents("picture.qfo");
  s.h.Host().QueueChoice("picture.qfo");
  s.h.Menu(CM_FILENEW);
  // What painting left for the next replay to begin with does not keep the open's replay from
  // leaving the recorded canvas its checkpoints (the file's first point is a start).
  s.h.SetUpStroke().StrokeJoined = true;
  s.h.SetUpStroke().Segment = {3, -4};
  s.h.Host().QueueChoice("picture.qfo");
  s.h.Menu(CM_FILEOPEN);
  ASSERT_TRUE(s.w.Session().Recorded);
  EXPECT_GT(s.w.Session().Recorded->Checkpoints(), 0);
  s.h.Timer();
  const auto opened = CanvasRows(s.h.Pixels());
  ASSERT_FALSE(s.h.Host().CommandEnabled(CM_EDITREDO));
  int undone = 0;
  while (s.h.Host().CommandEnabled(CM_EDITUNDO)) {
    s.h.Menu(CM_EDITUNDO);
    s.ExpectCanvasIsTheReplay("an undo", ++undone);
    ASSERT_LE(undone, 25);
  }
  EXPECT_EQ(undone, 25);
  EXPECT_TRUE(CanvasRows(s.h.Pixels()) == ReplayOf(SerializePicture(PictureDocument())));
  EXPECT_TRUE(s.w.Session().Modified);
  while (s.h.Host().CommandEnabled(CM_EDITREDO)) s.h.Menu(CM_EDITREDO);
  EXPECT_FALSE(s.w.Session().Modified);  // the file's picture again
  EXPECT_TRUE(CanvasRows(s.h.Pixels()) == opened);
  s.Save();
  EXPECT_EQ(FileContents("picture.qfo"), file);
}

}  // namespace
}  // namespace pelluma::test
