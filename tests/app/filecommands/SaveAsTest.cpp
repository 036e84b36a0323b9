// Save As onto a file that is there, the name a failed Save As leaves, and the title that
// follows the picture's name and its modified mark.
#include <gtest/gtest.h>

#include "app/filecommands/FileMenuWindow.h"
#include "document/PictureFile.h"
#include "support/WindowHarness.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {
namespace {

// Checks what Save As does to the target file, to the session's name and to the window title.
// Choices and answers are taken in the order they were queued, and a path passed to h.Menu comes
// after those already waiting. A test can so script a first dialog, the replace question and a
// second dialog in one command. The name and the Modified mark may change only when the write
// succeeds.
struct SaveAsFixture : FileMenuWindow {};

// Shows the name without its folder and with the extension already added, even when the user typed
// just "other".
constexpr const char* ReplaceQuestion =
    "message: File exists: \"other.qfo\" already exists. Do you want to replace it?\n";

TEST_F(SaveAsFixture, OntoAnotherFileAsksAndNoGoesBackToTheDialog) {
  // Three bytes that are no picture, so any write to the file would show.
  const Bytes kept{1, 2, 3};
  PutFile("other.qfo", kept);
  RecordStroke(h, 6, 10);
  Choose("other");  // the default extension makes it the file that is there
  Answer(false);
  // The first dialog takes "other", the question takes No, and the reopened dialog takes
  // "mine.qfo".
  h.Menu(CM_FILESAVEAS, "mine.qfo");
  // The second dialog offers the refused name as an absolute path, so the user can edit it instead
  // of starting over.
  EXPECT_EQ(h.Log(), std::string("dialog: saveas: .qfo\n") + ReplaceQuestion +
                         "dialog: saveas: " + test::Absolute("other.qfo") + "\n");
  EXPECT_EQ(FileContents("other.qfo"), kept);
  EXPECT_EQ(w().Session().FileName, test::Absolute("mine.qfo"));
  EXPECT_FALSE(w().Session().Modified);
}

TEST_F(SaveAsFixture, YesReplacesTheFile) {
  PutFile("other.qfo", Bytes{1, 2, 3});
  RecordStroke(h, 6, 10);
  Choose("other.qfo");
  Answer(true);
  h.Menu(CM_FILESAVEAS);
  EXPECT_EQ(h.Log(), std::string("dialog: saveas: .qfo\n") + ReplaceQuestion);
  EXPECT_EQ(FileContents("other.qfo").size(), PictureFileSize(1));
  EXPECT_EQ(w().Session().FileName, test::Absolute("other.qfo"));
}

TEST_F(SaveAsFixture, NoThenCancelSavesNothingAndKeepsTheName) {
  PutFile("other.qfo", Bytes{1, 2, 3});
  RecordStroke(h, 6, 10);
  Choose("other.qfo");
  Answer(false);
  // The cancel is for the second dialog, the one that No brings back.
  h.Menu(CM_FILESAVEAS, std::nullopt);
  EXPECT_EQ(FileContents("other.qfo"), (Bytes{1, 2, 3}));
  EXPECT_TRUE(w().Session().Untitled);
  EXPECT_TRUE(w().Session().Modified);
}

TEST_F(SaveAsFixture, ThePicturesOwnFileIsNotAskedAbout) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "mine.qfo");
  RecordStroke(h, 6, 20);
  h.Menu(CM_FILESAVE);
  h.Menu(CM_FILESAVEAS, "mine.qfo");
  Choose((folder / "mine.qfo").string());  // the same file by another name
  h.Menu(CM_FILESAVEAS);
  const std::string mine = test::Absolute("mine.qfo");
  // Three dialogs and no question. The plain Save between them leaves no line, as the picture
  // already has a name.
  EXPECT_EQ(h.Log(), "dialog: saveas: .qfo\ndialog: saveas: " + mine + "\ndialog: saveas: " + mine + "\n");
  // Four saves, but only two strokes: saving the same picture again repeats no record.
  EXPECT_EQ(FileContents("mine.qfo").size(), PictureFileSize(2));
}

TEST_F(SaveAsFixture, AFailedSaveAsLeavesTheNameAndTheNextSaveUsesIt) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "good.qfo");
  RecordStroke(h, 6, 20);
  std::filesystem::create_directory("folder.qfo");
  Choose("folder.qfo");  // a folder is not asked about: its write fails with the reason
  h.Menu(CM_FILESAVEAS);
  EXPECT_NE(h.Log().find("message: File not saved: \"folder.qfo\": "), std::string::npos) << h.Log();
  // A folder of that name exists, but the replace question is for files only.
  EXPECT_EQ(h.Log().find("File exists"), std::string::npos) << h.Log();
  EXPECT_EQ(w().Session().FileName, test::Absolute("good.qfo"));
  h.Menu(CM_FILESAVE);
  EXPECT_FALSE(w().Session().Modified);
  // The second stroke went into the picture during the failed attempt, and this Save writes it
  // with the first.
  EXPECT_EQ(FileContents("good.qfo").size(), PictureFileSize(2));
}

TEST_F(SaveAsFixture, AFailedSaveAsOfAnUntitledPictureLeavesItUntitled) {
  RecordStroke(h, 6, 10);
  h.Menu(CM_FILESAVEAS, "missing/x.qfo");
  EXPECT_TRUE(w().Session().Untitled);
  // Had the failed name been kept, this Save would go to the missing folder without showing a
  // dialog.
  h.Menu(CM_FILESAVE, "later.qfo");  // still untitled: Save goes through the dialog again
  EXPECT_EQ(w().Session().FileName, test::Absolute("later.qfo"));
}

TEST_F(SaveAsFixture, TheTitleFollowsTheNameAndTheModifiedMark) {
  EXPECT_EQ(h.Host().Title(), std::string("Untitled — ") + ProgramNameAndVersion);
  RecordStroke(h, 6, 10);
  EXPECT_EQ(h.Host().Title(), std::string("Untitled* — ") + ProgramNameAndVersion);
  std::filesystem::create_directory("sub");
  // The title shows only the last part of the path, so "sub/Bild" becomes "Bild.qfo".
  h.Menu(CM_FILESAVE, "sub/Bild");
  EXPECT_EQ(h.Host().Title(), std::string("Bild.qfo — ") + ProgramNameAndVersion);
  RecordStroke(h, 6, 20);
  EXPECT_EQ(h.Host().Title(), std::string("Bild.qfo* — ") + ProgramNameAndVersion);
  // The failed Save As changes neither the name nor the star in the title.
  h.Menu(CM_FILESAVEAS, "missing/x.qfo");
  EXPECT_EQ(h.Host().Title(), std::string("Bild.qfo* — ") + ProgramNameAndVersion);
  Answer(false);
  h.Menu(CM_FILENEW);
  EXPECT_EQ(h.Host().Title(), std::string("Untitled — ") + ProgramNameAndVersion);
  h.Menu(CM_FILEOPEN, "sub/Bild.qfo");
  EXPECT_EQ(h.Host().Title(), std::string("Bild.qfo — ") + ProgramNameAndVersion);
}

}  // namespace
}  // namespace pelluma::test
