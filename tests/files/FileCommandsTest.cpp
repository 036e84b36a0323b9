// The File menu on the real window: New, Open, Save, SaveAs, the question before unsaved work is
// thrown away, and the failures that must never lose a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "document/PictureFile.h"
#include "support/WindowHarness.h"

namespace pelluma {
namespace {

using testing::Bytes;
using testing::FileContents;
using testing::ScratchFolder;
using testing::WindowHarness;

// Records a stroke of a few points through the window, as a press and a drag would.
void RecordStroke(ScribbleWindow& w, int slot, int x0) {
  // The recording methods are called directly, without mouse messages, so the flags are set here
  // by hand. With StrokeJoined set, the first point is stored moved by JoinedStartOffset on both
  // axes. A stroke comes to five points: the start, three appended and the end.
  w.Modified = 1;
  w.StrokeJoined = 1;
  w.BeginStroke(w.Slots[slot], true, std::int16_t(x0), 10);
  for (int i = 1; i <= 3; ++i) w.AppendPoint(std::int16_t(x0 + i), 10);
  w.CloseStroke();
}

// The order of the members matters: the folder is made before the window and removed after it, so
// the window starts and ends while the scratch folder is there. Choose and Answer only queue a
// reply, so they must come before the command that opens the dialog or asks the question.
struct FileFixture : ::testing::Test {
  ScratchFolder folder;
  WindowHarness h;
  ScribbleWindow& w() { return h.Window(); }
  void Choose(std::optional<std::string> path) { h.Host().QueueChoice(std::move(path)); }
  void Answer(bool yes) { h.Host().QueueAnswer(yes ? MessageBoxResult::Yes : MessageBoxResult::No); }
};

TEST_F(FileFixture, NewRightAfterStartUpDoesNothingAtAll) {
  const int repaints = h.Host().Repaints();
  // Cleared first, so that a redraw of the strip requested by New would show.
  w().StripDirty = 0;
  h.Menu(CM_FILENEW);
  EXPECT_EQ(h.Log(), "");
  EXPECT_EQ(h.Host().Repaints(), repaints);
  EXPECT_EQ(w().StripDirty, 0);
}

TEST_F(FileFixture, NewAfterPaintingAsksAndNoEmptiesThePicture) {
  RecordStroke(w(), 6, 10);
  // Puts the first stroke into the picture while the second stays in the recorder. New has to
  // empty both places, and the two counts below check one each.
  w().StoreBuffer();
  RecordStroke(w(), 6, 20);
  w().JoinMode = 1;
  Answer(false);
  const int repaints = h.Host().Repaints();
  h.Menu(CM_FILENEW);
  EXPECT_EQ(h.Log(), "message: File has changed: Do you want to save?\n");
  EXPECT_EQ(w().Picture->Count(), 0);
  EXPECT_EQ(w().Recorder.PointCount(), 0);
  EXPECT_EQ(h.Host().Repaints(), repaints + 1);
  EXPECT_EQ(w().Modified, 0);
  EXPECT_EQ(w().Untitled, 1);
  EXPECT_EQ(w().JoinMode, 0);
  EXPECT_EQ(w().StripDirty, 1);
}

TEST_F(FileFixture, YesShowsTheSaveDialogAndACancelStopsTheCommandThatAsked) {
  RecordStroke(w(), 6, 10);
  // A cancelled save must leave everything as it was, so Modified is still 1 and the next command
  // asks again. Each pass uses up one answer and one choice, which is why both are queued inside
  // the loop.
  for (std::uint16_t command : {CM_FILENEW, CM_FILEOPEN, CM_EXIT}) {
    Answer(true);
    Choose(std::nullopt);
    h.Menu(command);
    EXPECT_TRUE(h.Alive());
    EXPECT_EQ(w().Modified, 1) << command;
    EXPECT_EQ(w().Recorder.PointCount(), 5) << command;  // start, three points, end
  }
  // No open dialog appears in the log: CM_FILEOPEN stopped before showing its own.
  EXPECT_EQ(h.Log(), std::string(
                         "message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"
                         "message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"
                         "message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"));
}

TEST_F(FileFixture, QuitAndCloseAskFirstWhenThePictureIsModified) {
  RecordStroke(w(), 6, 10);
  Answer(true);
  Choose("kept");
  // Closes the window through the host instead of the menu; the question and the save must come
  // all the same.
  h.Host().Close();
  EXPECT_FALSE(h.Alive());
  const auto read = ReadPicture("kept.qfo");
  ASSERT_TRUE(read.picture) << read.error;
  // The stroke was still in the recorder when the window closed, so the save had to store it
  // first.
  EXPECT_EQ(read.picture->Count(), 1);
}

TEST_F(FileFixture, SaveOnAnUntitledPictureGoesThroughSaveAsAndAppendsTheExtension) {
  RecordStroke(w(), 6, 10);
  Choose("Bild");
  h.Menu(CM_FILESAVE);
  // Only the dialog is logged, since Save itself never asks about unsaved work here.
  EXPECT_EQ(h.Log(), "dialog: saveas: .qfo\n");
  EXPECT_TRUE(std::filesystem::exists("Bild.qfo"));
  EXPECT_EQ(w().FileName, "Bild.qfo");
  EXPECT_EQ(w().Untitled, 0);
  EXPECT_EQ(w().Modified, 0);
  EXPECT_EQ(w().Recorder.PointCount(), 0);
  EXPECT_EQ(std::filesystem::file_size("Bild.qfo"), PictureFileSize(1));
}

TEST_F(FileFixture, SavingAgainAddsOnlyTheNewBlock) {
  RecordStroke(w(), 6, 10);
  RecordStroke(w(), 7, 20);  // another paint: the first block is stored
  Choose("twice.qfo");
  h.Menu(CM_FILESAVEAS);
  const Bytes first = FileContents("twice.qfo");
  // Two records: the block of slot 6, stored when the paint changed, and that of slot 7, which the
  // save took from the recorder.
  ASSERT_EQ(first.size(), PictureFileSize(2));
  RecordStroke(w(), 7, 30);
  h.Menu(CM_FILESAVE);  // titled now: no dialog
  const Bytes second = FileContents("twice.qfo");
  // Must hold before the comparison below, which reads as many bytes of the second file as the
  // first one has.
  ASSERT_EQ(second.size(), PictureFileSize(3));
  // The header's count changes; the first two items stay byte for byte.
  EXPECT_TRUE(std::equal(first.begin() + 8, first.end(), second.begin() + 8));
  const auto read = ReadPicture("twice.qfo");
  ASSERT_TRUE(read.picture);
  // Records count from 0, so this is the stroke added after the first save. Its start at (30, 10)
  // carries the offset of a joined stroke.
  EXPECT_EQ(read.picture->Record(2).Points[0], (PointEntry{30 + JoinedStartOffset, 10 + JoinedStartOffset}));
}

TEST_F(FileFixture, ACancelledOpenRestoresTheNameAndStillRedrawsTheStrip) {
  // Set by hand while the picture is still untitled. The dialog starts from *.qfo, so the earlier
  // name has to be put back after the cancel. Nothing is modified, so no question comes first.
  w().FileName = "earlier.qfo";
  w().JoinMode = 1;
  w().StripDirty = 0;
  Choose(std::nullopt);
  h.Menu(CM_FILEOPEN);
  EXPECT_EQ(h.Log(), "dialog: open: *.qfo\n");
  EXPECT_EQ(w().FileName, "earlier.qfo");
  EXPECT_EQ(w().StripDirty, 1);
  EXPECT_EQ(w().JoinMode, 0);
  EXPECT_EQ(w().Untitled, 1);
}

TEST_F(FileFixture, OpenReplacesThePictureAndLeavesThePaletteAlone) {
  RecordStroke(w(), 6, 10);
  Choose("a.qfo");
  h.Menu(CM_FILESAVEAS);
  // The picture has just been saved, so New asks nothing and no answer is queued.
  h.Menu(CM_FILENEW);
  // Changed after the save and copied below, so that Open touching any slot would show in the
  // comparison.
  w().Slots[3].Level = 44;
  const SlotArray palette = w().Slots;
  Choose(std::filesystem::absolute("a.qfo").string());
  const int repaints = h.Host().Repaints();
  h.Menu(CM_FILEOPEN);
  EXPECT_EQ(w().Picture->Count(), 1);
  EXPECT_EQ(h.Host().Repaints(), repaints + 1);
  EXPECT_EQ(w().Slots, palette);
  EXPECT_EQ(w().Untitled, 0);
  EXPECT_EQ(w().Modified, 0);
  // The name is kept as the dialog gave it, with its whole path.
  EXPECT_EQ(w().FileName, std::filesystem::absolute("a.qfo").string());
}

TEST_F(FileFixture, AFailedSaveIsReportedKeepsThePictureModifiedAndTheOldFileIntact) {
  RecordStroke(w(), 6, 10);
  Choose("old.qfo");
  h.Menu(CM_FILESAVEAS);
  const Bytes before = FileContents("old.qfo");
  RecordStroke(w(), 6, 20);
  std::filesystem::create_directory("blocked.qfo");  // a folder cannot be replaced by a file
  Choose("blocked.qfo");
  h.Menu(CM_FILESAVEAS);
  EXPECT_NE(h.Log().find("message: File not saved: Cannot replace"), std::string::npos) << h.Log();
  EXPECT_EQ(w().Modified, 1);
  // The second way to fail: the folder to write into does not exist.
  Choose("missing/folder/x.qfo");
  h.Menu(CM_FILESAVEAS);
  EXPECT_EQ(w().Modified, 1);
  EXPECT_EQ(FileContents("old.qfo"), before);
  // The points went into the picture before the failed write: a later save that works keeps them.
  Choose("new.qfo");
  h.Menu(CM_FILESAVEAS);
  EXPECT_EQ(w().Modified, 0);
  // Exactly two records, so the second stroke went in once although three saves in all had it to
  // store.
  EXPECT_EQ(std::filesystem::file_size("new.qfo"), PictureFileSize(2));
  EXPECT_EQ(ReadPicture("new.qfo").picture->Record(1).Points[0], (PointEntry{20 + JoinedStartOffset, 10 + JoinedStartOffset}));
}

TEST_F(FileFixture, AnUnreadableOrMalformedFileIsRefusedAndNothingElseChanges) {
  RecordStroke(w(), 6, 10);
  w().FileName = "mine.qfo";
  w().Untitled = 0;
  {
    // The inner block closes the stream, so the bytes are in the file before Open reads it. The
    // length is given because the text contains zero bytes.
    std::ofstream bad("bad.qfo", std::ios::binary);
    bad.write("\x32\x00\x01\x00\x32\x00\x32\x00", 8);  // one record promised, none there
  }
  for (const char* name : {"bad.qfo", "absent.qfo"}) {
    // No allows the painting to be thrown away, yet a file that cannot be read must not cost it:
    // name, flags and all five recorded points stay.
    Answer(false);
    Choose(name);
    h.Menu(CM_FILEOPEN);
    EXPECT_EQ(w().FileName, "mine.qfo");
    EXPECT_EQ(w().Modified, 1);
    EXPECT_EQ(w().Untitled, 0);
    EXPECT_EQ(w().Recorder.PointCount(), 5);
  }
  EXPECT_NE(h.Log().find("message: File not opened: The picture is cut short"), std::string::npos) << h.Log();
  EXPECT_NE(h.Log().find("message: File not opened: The file cannot be opened"), std::string::npos) << h.Log();
}

TEST_F(FileFixture, LongPathsAndTheirCaseAreKept) {
  // With its extension the relative path has 120 + 10 + 4 = 134 characters, and it must come back
  // neither shortened nor in lower case.
  const std::string folderName(120, 'D');
  std::filesystem::create_directory(folderName);
  const std::string path = folderName + "/MixedCase";
  RecordStroke(w(), 6, 10);
  Choose(path);
  h.Menu(CM_FILESAVEAS);
  EXPECT_EQ(w().FileName, path + ".qfo");
  EXPECT_TRUE(std::filesystem::exists(path + ".qfo"));
  EXPECT_FALSE(std::filesystem::exists(folderName + "/mixedcase.qfo"));
}

TEST(FileCommandsScript, RunScriptAnswersTheQuestionAndTheDialogsFromItsLines) {
  ScratchFolder folder;
  const auto result = testing::RunScript(
      "menu saveas\n"
      "choose empty\n"
      "menu open\n");
  EXPECT_NE(result.exitCode, 0);  // the save dialog came before any choose line was read
  EXPECT_NE(result.err.find("script.txt:1:"), std::string::npos) << result.err;
  const auto ok = testing::RunScript(
      "choose empty\n"
      "menu saveas\n"
      "choose cancel\n"
      "menu open\n"
      "menu quit\n");
  // Each choose line now stands before its dialog. Quit asks nothing, because the empty picture
  // was saved and the open was cancelled.
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "dialog: saveas: .qfo\ndialog: open: *.qfo\n");
  // A picture without records is the 8-byte header alone.
  EXPECT_EQ(FileContents("empty.qfo"), (Bytes{0x32, 0, 0, 0, 0x32, 0, 0x32, 0}));
}

}  // namespace
}  // namespace pelluma
