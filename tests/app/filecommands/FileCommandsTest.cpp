// The File menu on the real window: New, Open, Save, SaveAs, the question before unsaved work is
// thrown away, and the failures that must never lose a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/filecommands/FileMenuWindow.h"
#include "document/PictureFile.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Each test queues the answers and dialog choices first, runs a command through h.Menu, then
// checks the log, the session and the files on disk. The queues must be filled beforehand because
// the boxes and dialogs take their replies while the command runs. A path given to h.Menu is the
// dialog's choice, and std::nullopt cancels it. Strokes wait as points in the recorder until a
// save stores them as records in the picture, so several tests check PointCount and Count
// together.
struct FileFixture : FileMenuWindow {};

TEST_F(FileFixture, NewRightAfterStartUpDoesNothingAtAll) {
  // Counted before the timer, so the check below also shows that drawing the strip adds no
  // repaint.
  const int repaints = h.Host().Repaints();
  h.Timer();  // the strip is drawn
  h.Menu(CM_FILENEW);
  // No question, no repaint and a clean strip flag together show that the reset was skipped: New
  // on a painted picture raises both the repaint count and StripDirty.
  EXPECT_EQ(h.Log(), "");
  EXPECT_EQ(h.Host().Repaints(), repaints);
  EXPECT_FALSE(w().Strip().StripDirty);
}

TEST_F(FileFixture, NewAfterPaintingAsksAndNoEmptiesThePicture) {
  RecordStroke(h, 6, 10);
  // Puts the first stroke into the picture while the second stays in the recorder, so New has both
  // places to empty.
  h.SetUpSession().StoreBuffer();
  RecordStroke(h, 6, 20);
  // Without join mode on at this point, the check that New turns it off would prove nothing.
  ASSERT_TRUE(w().Strip().JoinMode);
  Answer(false);
  const int repaints = h.Host().Repaints();
  h.Menu(CM_FILENEW);
  EXPECT_EQ(h.Log(), "message: File has changed: Do you want to save?\n");
  EXPECT_EQ(w().Session().Picture->Count(), 0);
  EXPECT_EQ(w().Session().Recorder.PointCount(), 0);
  EXPECT_EQ(h.Host().Repaints(), repaints + 1);
  EXPECT_FALSE(w().Session().Modified);
  EXPECT_TRUE(w().Session().Untitled);
  EXPECT_FALSE(w().Strip().JoinMode);
  EXPECT_TRUE(w().Strip().StripDirty);
}

TEST_F(FileFixture, YesShowsTheSaveDialogAndACancelStopsTheCommandThatAsked) {
  RecordStroke(h, 6, 10);
  // The same stroke serves all three rounds, which works only because each cancelled dialog leaves
  // the picture modified, so the next command asks again.
  for (std::uint16_t command : {CM_FILENEW, CM_FILEOPEN, CM_EXIT}) {
    Answer(true);
    Choose(std::nullopt);
    h.Menu(command);
    EXPECT_TRUE(h.Alive());
    EXPECT_TRUE(w().Session().Modified) << command;
    // A cancelled dialog ends the command before the points are stored in the picture. A failed
    // write ends it after that step.
    EXPECT_EQ(w().Session().Recorder.PointCount(), 5) << command;  // start, three points, end
  }
  EXPECT_EQ(h.Log(), std::string("message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"
                                 "message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"
                                 "message: File has changed: Do you want to save?\ndialog: saveas: .qfo\n"));
}

TEST_F(FileFixture, QuitAndCloseAskFirstWhenThePictureIsModified) {
  RecordStroke(h, 6, 10);
  // Yes and the name are both queued before Close, which saves the stroke and only then lets the
  // window go.
  Answer(true);
  Choose("kept");
  h.Host().Close();
  EXPECT_FALSE(h.Alive());
  const auto read = ReadPicture("kept.qfo");
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ((*read)->Count(), 1);
}

TEST_F(FileFixture, SaveOnAnUntitledPictureGoesThroughSaveAsAndAppendsTheExtension) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVE, "Bild");
  EXPECT_EQ(h.Log(), "dialog: saveas: .qfo\n");
  EXPECT_TRUE(std::filesystem::exists("Bild.qfo"));
  EXPECT_EQ(w().Session().FileName, test::Absolute("Bild.qfo"));
  EXPECT_FALSE(w().Session().Untitled);
  EXPECT_FALSE(w().Session().Modified);
  // The save moved the stroke's five points into the picture as one record, which is why the file
  // below has the size for one.
  EXPECT_EQ(w().Session().Recorder.PointCount(), 0);
  EXPECT_EQ(std::filesystem::file_size("Bild.qfo"), PictureFileSize(1));
}

TEST_F(FileFixture, SavingAgainAddsOnlyTheNewBlock) {
  RecordStroke(h, 6, 10);
  RecordStroke(h, 7, 20);  // another paint: the first block is stored
  h.Menu(CM_FILESAVEAS, "twice.qfo");
  const Bytes first = FileContents("twice.qfo");
  ASSERT_EQ(first.size(), PictureFileSize(2));
  // The paint is 7 again, yet the stroke gets a record of its own, because the save emptied the
  // recorder: three records in all.
  RecordStroke(h, 7, 30);
  h.Menu(CM_FILESAVE);  // titled now: no dialog
  const Bytes second = FileContents("twice.qfo");
  ASSERT_EQ(second.size(), PictureFileSize(3));
  // The header's count changes; the first two items stay byte for byte.
  EXPECT_TRUE(std::equal(first.begin() + 8, first.end(), second.begin() + 8));
  const auto read = ReadPicture("twice.qfo");
  ASSERT_TRUE(read.Ok());
  // The 30 passed to RecordStroke comes back in the third record's first point, with
  // JoinedStartOffset added to both values.
  EXPECT_EQ((*read)->Record(2).Points[0], (PointEntry{30 + JoinedStartOffset, 10 + JoinedStartOffset}));
}

// A save (Ctrl+S) while the button is still held stores the stroke's points so far; the record
// ends with the continue code, so the repaint carries the stroke on where the drag went on.
TEST_F(FileFixture, ASaveDuringADragKeepsTheStrokeJoinedAcrossTheRecords) {
  h.Timer();
  h.LeftClick(MouseX(WaterSlot), SwatchRowY);  // joined strokes
  h.Timer();
  h.LeftDown(100, 100);
  // Goes from (112, 105) to (340, 200). The loop after the save starts at (352, 197) and ends at
  // (580, 140), where the button is released, so the drag has no jump at the save.
  for (int i = 1; i <= 20; ++i) h.Move(100 + 12 * i, 100 + 5 * i);
  h.Menu(CM_FILESAVEAS, "drag.qfo");
  for (int i = 21; i <= 40; ++i) h.Move(100 + 12 * i, 200 - 3 * (i - 20));
  h.LeftUp(580, 140);
  h.Menu(CM_FILESAVE);
  const auto read = ReadPicture("drag.qfo");
  ASSERT_TRUE(read.Ok()) << read.Error();
  ASSERT_EQ((*read)->Count(), 2);
  EXPECT_EQ((*read)->Record(0).Points[LastPointIndex].x, ContinueCode);
  EXPECT_NE((*read)->Record(1).Points[LastPointIndex].x, ContinueCode);
  // Keeps the pixels as drawn live, before Repaint draws them again from the two records. Only
  // rows above StripTop are compared, since the strip is not part of the picture.
  const PixelArray live = h.Pixels();
  h.Repaint();
  for (int y = 0; y < w().Strip().Layout.StripTop; ++y)
    for (int x = 0; x < live.Width(); ++x) ASSERT_EQ(h.Pixels().Get(x, y), live.Get(x, y)) << x << "," << y;
}

TEST_F(FileFixture, ACancelledOpenRestoresTheNameAndStillRedrawsTheStrip) {
  h.Menu(CM_FILESAVEAS, "earlier.qfo");
  h.LeftClick(MouseX(WaterSlot), SwatchRowY);  // joined strokes on
  // Clears StripDirty after the click, so that finding it set later can only come from the
  // cancelled Open.
  h.Timer();
  ASSERT_TRUE(w().Strip().JoinMode);
  ASSERT_FALSE(w().Strip().StripDirty);
  h.Menu(CM_FILEOPEN, std::nullopt);
  EXPECT_EQ(h.Log(), "dialog: saveas: .qfo\ndialog: open: *.qfo\n");
  EXPECT_EQ(w().Session().FileName, test::Absolute("earlier.qfo"));
  EXPECT_TRUE(w().Strip().StripDirty);
  EXPECT_FALSE(w().Strip().JoinMode);
  EXPECT_FALSE(w().Session().Untitled);
}

TEST_F(FileFixture, OpenReplacesThePictureAndLeavesThePaletteAlone) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "a.qfo");
  h.Menu(CM_FILENEW);
  // The row for level n is LevelBase + n - 1, so 44 is clicked 43 rows past LevelBase.
  h.LeftClick(MouseX(3), WindowLayout.LevelBase + 44 - 1);  // slot 3's level set to 44 in the strip
  ASSERT_EQ(w().Strip().Slots[3].Level, 44);
  const SlotArray palette = w().Strip().Slots;
  Choose(std::filesystem::absolute("a.qfo").string());
  const int repaints = h.Host().Repaints();
  h.Menu(CM_FILEOPEN);
  EXPECT_EQ(w().Session().Picture->Count(), 1);
  EXPECT_EQ(h.Host().Repaints(), repaints + 1);
  EXPECT_EQ(w().Strip().Slots, palette);
  EXPECT_FALSE(w().Session().Untitled);
  EXPECT_FALSE(w().Session().Modified);
  EXPECT_EQ(w().Session().FileName, std::filesystem::absolute("a.qfo").string());
}

TEST_F(FileFixture, AFailedSaveIsReportedKeepsThePictureModifiedAndTheOldFileIntact) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "old.qfo");
  const Bytes before = FileContents("old.qfo");
  RecordStroke(h, 6, 20);
  std::filesystem::create_directory("blocked.qfo");  // a folder cannot be replaced by a file
  // Fails at the replacing step, while the next Save As fails because its folder does not exist.
  // Neither may clear Modified or touch old.qfo.
  h.Menu(CM_FILESAVEAS, "blocked.qfo");
  EXPECT_NE(h.Log().find("message: File not saved: \"blocked.qfo\": Cannot replace"), std::string::npos) << h.Log();
  EXPECT_TRUE(w().Session().Modified);
  h.Menu(CM_FILESAVEAS, "missing/folder/x.qfo");
  EXPECT_TRUE(w().Session().Modified);
  EXPECT_EQ(FileContents("old.qfo"), before);
  // The points went into the picture before the failed write: a later save that works keeps them.
  h.Menu(CM_FILESAVEAS, "new.qfo");
  EXPECT_FALSE(w().Session().Modified);
  // Two records, not three or four: the failed saves stored the second stroke once and did not add
  // it again at each try.
  EXPECT_EQ(std::filesystem::file_size("new.qfo"), PictureFileSize(2));
  EXPECT_EQ((*ReadPicture("new.qfo"))->Record(1).Points[0],
            (PointEntry{20 + JoinedStartOffset, 10 + JoinedStartOffset}));
}

TEST_F(FileFixture, AnUnreadableOrMalformedFileIsRefusedAndNothingElseChanges) {
  h.Menu(CM_FILESAVEAS, "mine.qfo");
  RecordStroke(h, 6, 10);
  {
    // The inner block closes the stream, so the bytes are on disk before Open reads them. The
    // length is passed because the text contains zero bytes.
    std::ofstream bad("bad.qfo", std::ios::binary);
    bad.write("\x32\x00\x01\x00\x32\x00\x32\x00", 8);  // one record promised, none there
  }
  for (const char* name : {"bad.qfo", "absent.qfo"}) {
    // No gives up the unsaved stroke, yet its five points must survive: the picture is replaced
    // only once the new file has been read without error.
    Answer(false);
    h.Menu(CM_FILEOPEN, name);
    EXPECT_EQ(w().Session().FileName, test::Absolute("mine.qfo"));
    EXPECT_TRUE(w().Session().Modified);
    EXPECT_FALSE(w().Session().Untitled);
    EXPECT_EQ(w().Session().Recorder.PointCount(), 5);
  }
  EXPECT_NE(h.Log().find("message: File not opened: \"bad.qfo\": The picture is cut short"), std::string::npos)
      << h.Log();
  EXPECT_NE(h.Log().find("message: File not opened: \"absent.qfo\": The file cannot be opened"), std::string::npos)
      << h.Log();
}

TEST_F(FileFixture, LongPathsAndTheirCaseAreKept) {
  const std::string folderName(120, 'D');
  std::filesystem::create_directory(folderName);
  const std::string path = folderName + "/MixedCase";
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, path);
  EXPECT_EQ(w().Session().FileName, test::Absolute(path + ".qfo"));
  EXPECT_TRUE(std::filesystem::exists(path + ".qfo"));
  // Means something only on a file system that tells upper from lower case.
  EXPECT_FALSE(std::filesystem::exists(folderName + "/mixedcase.qfo"));
}

TEST(FileCommandsScript, RunScriptAnswersTheQuestionAndTheDialogsFromItsLines) {
  ScratchFolder folder;
  const auto result = test::RunScript(
      "menu saveas\n"
      "choose empty\n"
      "menu open\n");
  EXPECT_NE(result.exitCode, 0);  // the save dialog came before any choose line was read
  // The error names the script and its first line, the menu command that found no choice waiting.
  EXPECT_NE(result.err.find("script.txt:1:"), std::string::npos) << result.err;
  const auto ok = test::RunScript(
      "choose empty\n"
      "menu saveas\n"
      "choose cancel\n"
      "menu open\n"
      "menu quit\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "dialog: saveas: .qfo\ndialog: open: *.qfo\n");
  // Here "empty" is a file name, which gets the extension, while "cancel" dismisses the dialog. A
  // picture without records is just the eight header bytes, with a count of zero.
  EXPECT_EQ(FileContents("empty.qfo"), (Bytes{0x32, 0, 0, 0, 0x32, 0, 0x32, 0}));
}

}  // namespace
}  // namespace pelluma::test
