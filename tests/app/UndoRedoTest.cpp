// Undo and redo in the real window: after every step the canvas is a fresh replay of what a save
// would store, undo then redo leaves that unchanged, and undoing back to a save gives its bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/PictureFile.h"
#include "painting/PictureReplay.h"
#include "support/TestFiles.h"
#include "support/WindowHarness.h"

namespace pelluma::testing {
namespace {

constexpr int StripTop = 508;
constexpr int StripY = 600;  // a row of the strip's bar area

// What a save would write now, leaving the window as it is.
Bytes SaveBytes(const ScribbleWindow& w) {
  PictureDocument copy(w.Picture->Capacity(), w.Picture->GrowthStep());
  w.Picture->ForEach([&](const StrokeRecord& r) { copy.Append(std::make_unique<StrokeRecord>(r)); });
  PointRecorder buffer = w.Recorder;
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
    if (In(0, 2) == 0) h.LeftClick(MouseX(In(2, w.TubeCount)), SwatchRowY);  // another paint
    if (In(0, 3) == 0) h.LeftClick(MouseX(1), SwatchRowY);                   // joined or dabs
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
    const int column = In(0, 1) == 0 ? w.TubeCount + 1 : In(0, 20);
    h.RightDown(MouseX(column), StripY);
    h.RightUp(MouseX(column), StripY);
  }
  void Save() {
    if (w.Untitled) {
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
  std::vector<Bytes> past, future;  // what a save would store at each position of the history
  Bytes now = SaveBytes(s.w), lastSave;
  std::size_t lastSaveDepth = SIZE_MAX;
  for (int step = 0; step < 160; ++step) {
    const int what = s.In(0, 99);
    const char* after = "";
    if (what < 40) {
      after = "a stroke";
      past.push_back(now);
      future.clear();
      s.Stroke();
      now = SaveBytes(s.w);
      if (lastSaveDepth >= past.size()) lastSaveDepth = SIZE_MAX;
    } else if (what < 47) {
      after = "a save";
      s.Save();
      ASSERT_EQ(FileContents("picture.qfo"), now);
      lastSave = now;
      lastSaveDepth = past.size();
    } else if (what < 72) {
      after = "an undo";
      s.h.Menu(CM_EDITUNDO);
      if (!past.empty()) {
        future.push_back(now);
        now = past.back();
        past.pop_back();
        ASSERT_TRUE(s.w.Modified);
      }
      ASSERT_EQ(SaveBytes(s.w), now) << "step " << step;
      if (!future.empty() && s.In(0, 1) == 0) {
        s.ExpectCanvasIsTheReplay("an undo", step);
        s.h.Menu(CM_EDITREDO);  // and straight back
        ASSERT_EQ(SaveBytes(s.w), future.back()) << "step " << step;
        past.push_back(now);
        now = future.back();
        future.pop_back();
        after = "an undo and a redo";
      }
    } else if (what < 90) {
      after = "a redo";
      s.h.Menu(CM_EDITREDO);
      if (!future.empty()) {
        past.push_back(now);
        now = future.back();
        future.pop_back();
      }
      ASSERT_EQ(SaveBytes(s.w), now) << "step " << step;
    } else {
      after = "a take-back";
      const Bytes before = now;
      s.TakeBack();
      now = SaveBytes(s.w);
      if (now != before) {
        if (!past.empty() && now == past.back()) past.pop_back();  // it was the last stroke's undo
        future.push_back(before);
      }
    }
    if (lastSaveDepth == past.size()) {
      ASSERT_EQ(now, lastSave) << "undone back to the last save, step " << step;
    }
    s.ExpectCanvasIsTheReplay(after, step);
    ASSERT_EQ(s.h.Host().CommandEnabled(CM_EDITREDO), !future.empty()) << "after " << after << ", step " << step;
  }
  // Every stroke since the last save undone, and saved again: the bytes of that save.
  if (lastSaveDepth != SIZE_MAX) {
    while (past.size() > lastSaveDepth) {
      s.h.Menu(CM_EDITUNDO);
      past.pop_back();
    }
    s.Save();
    EXPECT_EQ(FileContents("picture.qfo"), lastSave);
  }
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
  s.w.StrokeJoined = true;
  s.w.Segment = {3, -4};
  s.h.Host().QueueChoice("picture.qfo");
  s.h.Menu(CM_FILEOPEN);
  ASSERT_TRUE(s.w.Recorded);
  EXPECT_GT(s.w.Recorded->Checkpoints(), 0);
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
  while (s.h.Host().CommandEnabled(CM_EDITREDO)) s.h.Menu(CM_EDITREDO);
  EXPECT_TRUE(CanvasRows(s.h.Pixels()) == opened);
  s.Save();
  EXPECT_EQ(FileContents("picture.qfo"), file);
}

}  // namespace
}  // namespace pelluma::testing
