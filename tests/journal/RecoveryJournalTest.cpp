// The window's journal on disk: what an ended window leaves is rebuilt exactly, End leaves
// nothing, and the state folder is the user's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "journal/JournalTestSupport.h"
#include "journal/OrphanedJournals.h"
#include "journal/RecoveryJournal.h"
#include "palette/PaintSlot.h"

namespace pelluma {
namespace {

using testing::FileContents;
using testing::FileSizeLimit;
using testing::PaintSession;
using testing::PutFile;
using testing::StateHome;

JournalReadResult ReadOnlyOrphan(const std::filesystem::path& folder) {
  const auto orphans = FindOrphanedJournals(folder);
  EXPECT_EQ(orphans.size(), 1u);
  const auto none = [] { return JournalReadResult(JournalFault::Unreadable, "There is no orphan to read."); };
  if (orphans.size() != 1) return none();
  auto claimed = ClaimedJournal::Claim(orphans[0]);
  EXPECT_TRUE(claimed);
  return claimed ? claimed->Read() : none();
}

// Every step is on disk, and the window's own journal rebuilds the session's picture.
void ExpectOnDiskAsPainted(RecoveryJournal& journal, const PaintSession& session) {
  ASSERT_TRUE(journal.Flush());
  const JournalReadResult read = ParseJournal(FileContents(journal.CurrentPath()));
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, session.Picture, session.Recorder);
}

TEST(RecoveryJournal, AWindowThatEndsWithoutEndLeavesItsPictureExactly) {
  StateHome home;
  PaintSession session(21);
  {
    RecoveryJournal journal(JournalFolder());
    session.Paint(150, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  }  // no Flush: the journal writes out what is still queued as it goes
  const JournalReadResult read = ReadOnlyOrphan(home.Path() / "pelluma");
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, session.Picture, session.Recorder);
  EXPECT_TRUE(read->Name.Untitled);
  EXPECT_FALSE(read->LostLastStep);
}

// The window thread writes a stroke's step itself while the writer thread is idle: it is in the
// file (the page cache, which a killed process leaves behind) once Record returns, with no
// Flush and whatever the other threads are doing.
TEST(RecoveryJournal, EveryFinishedStrokeIsInTheFileWhenRecordReturns) {
  StateHome home;
  PaintSession session(23);
  RecoveryJournal journal(JournalFolder());
  for (int i = 0; i < 40; ++i) {
    session.Recorder.StopRecording();
    session.Stroke();
    journal.Record(session.Picture, session.Recorder, "", true);
    const JournalReadResult read = ParseJournal(FileContents(journal.CurrentPath()));
    ASSERT_TRUE(read.Ok()) << "stroke " << i << ": " << read.Error();
    testing::ExpectSameState(*read, session.Picture, session.Recorder);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "stroke " << i;
  }
  EXPECT_GT(session.Picture.Count(), 4);  // the later steps carry records of a picture of some size
}

// As after Save: the buffer is stored and the journal ends; painting on begins a new
// journal that holds the whole picture; a picture read from a file keeps its capacity and
// growth step.
TEST(RecoveryJournal, EndRemovesTheJournalAndTheNextStepBeginsAFreshOne) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession session(22);
  testing::ScratchFolder pictures;
  {
    // A picture as Open would give it: 3 records, capacity 7, growth step 2.
    PictureDocument loaded;
    session.Paint(40, [] {});
    session.Recorder.StoreBuffer(session.Picture);
    ASSERT_GE(session.Picture.Count(), 3);
    for (int i = 0; i < 3; ++i) loaded.Append(std::make_unique<StrokeRecord>(session.Picture.Record(i)));
    auto bytes = SerializePicture(loaded);
    bytes[4] = 7;
    bytes[6] = 2;
    session.Picture = std::move(**ParsePicture(bytes));
    session.Recorder.ClearBuffer();
  }
  RecoveryJournal journal(folder);
  session.Paint(30, [&] { journal.Record(session.Picture, session.Recorder, (pictures / "a.qfo").string(), false); });
  ASSERT_TRUE(journal.Flush());
  const std::filesystem::path first = journal.CurrentPath();
  ASSERT_TRUE(std::filesystem::exists(first));
  session.Recorder.StoreBuffer(session.Picture);  // Save
  journal.End();
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(journal.CurrentPath().empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  session.Paint(30, [&] { journal.Record(session.Picture, session.Recorder, (pictures / "a.qfo").string(), false); });
  ASSERT_TRUE(journal.Flush());
  std::vector<std::uint8_t> kept = FileContents(journal.CurrentPath());
  const JournalReadResult read = ParseJournal(kept);
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, session.Picture, session.Recorder);
  EXPECT_EQ(read->Picture->GrowthStep(), 2);
  EXPECT_EQ(read->Name, (PictureName{(pictures / "a.qfo").string(), false}));
  journal.End();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The names in the state folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsBeingMade(const std::string& name) { return name.starts_with(".window-") && name.ends_with(".journal.new"); }

// As after Save: the writer thread writes the picture into a file that is no journal yet
// (nothing to offer back, and the sweep of a starting window leaves it while it is locked);
// once it has, the first stroke after it is in a named journal, with the whole picture, when
// Record returns.
TEST(RecoveryJournal, ARestartMakesTheNextJournalReadyAndItsFirstStepNamesIt) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession session(28);
  const std::string name = (home.Path() / "a.qfo").string();
  RecoveryJournal journal(folder);
  session.Paint(40, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ASSERT_GT(session.Picture.Count(), 4);  // large enough that a plain begin would go to the writer
  session.Recorder.StoreBuffer(session.Picture);
  const std::filesystem::path old = journal.CurrentPath();
  journal.Restart(session.Picture, session.Recorder, name, false);
  // The old journal is no journal once Restart returns, though its removal may still be going on.
  EXPECT_FALSE(std::filesystem::exists(old));
  for (const std::string& left : NamesIn(folder)) EXPECT_TRUE(IsBeingMade(left)) << left;
  ASSERT_TRUE(journal.Flush());  // the file is ready, as a painter's pause after a save lets it be
  EXPECT_TRUE(journal.CurrentPath().empty());
  std::vector<std::string> names = NamesIn(folder);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(IsBeingMade(names[0])) << names[0];
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
  EXPECT_EQ(NamesIn(folder), names) << "a starting window's sweep removed a file that is still locked";

  session.Recorder.StopRecording();
  session.Stroke();
  journal.Record(session.Picture, session.Recorder, name, false);
  ASSERT_FALSE(journal.CurrentPath().empty());
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{journal.CurrentPath().filename()});
  const JournalReadResult read = ParseJournal(FileContents(journal.CurrentPath()));  // no Flush
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, session.Picture, session.Recorder);
  EXPECT_EQ(read->Name, (PictureName{name, false}));
  ASSERT_TRUE(journal.Flush());
  journal.End();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The kinds of a journal file's frames, in order.
std::vector<FrameKind> FrameKinds(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = FileContents(path);
  std::vector<FrameKind> kinds;
  for (std::size_t at = JournalHeaderSize; at + 5 <= bytes.size();) {
    const std::uint32_t length =
        bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
    kinds.push_back(static_cast<FrameKind>(bytes[at + 4]));
    at += FrameOverhead + length;
  }
  return kinds;
}

// The palette goes into a step only when it changed, and into every fresh file (a Restart's
// too); the journal gives back the one of the last step.
TEST(RecoveryJournal, ThePaletteIsKeptWhenItChangesAndInEveryFreshFile) {
  StateHome home;
  PaintSession session(5);
  RecoveryJournal journal(home.Path() / "pelluma");
  JournalPalette palette;
  palette.Contents.Slots = DefaultPalette;
  const auto step = [&] {
    session.Recorder.StopRecording();
    session.Stroke();
    journal.Record(session.Picture, session.Recorder, "", true, &palette);
    ASSERT_TRUE(journal.Flush());
    const JournalReadResult read = ParseJournal(FileContents(journal.CurrentPath()));
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_TRUE(read->Palette == palette);
  };
  const auto palettes = [&] {
    const auto kinds = FrameKinds(journal.CurrentPath());
    return std::count(kinds.begin(), kinds.end(), FrameKind::Palette);
  };
  step();
  step();
  EXPECT_EQ(palettes(), 1);
  palette.Contents.Slots[4].Level = 30;
  palette.JoinMode = true;
  step();
  step();
  EXPECT_EQ(palettes(), 2);

  session.Recorder.StoreBuffer(session.Picture);
  journal.Restart(session.Picture, session.Recorder, "", true, &palette);
  step();
  EXPECT_EQ(palettes(), 1) << "the fresh file holds the palette from its start";
  journal.End();
}

// A Restart's step shares the picture's records instead of copying them: whatever the window
// does with its picture at once (an undo takes records out, New drops the whole picture), the
// fresh file holds the picture as it was at the Restart.
TEST(RecoveryJournal, ARestartJournalsThePictureAsItWasWhateverTheWindowDoesNext) {
  for (const bool dropped : {false, true}) {
    StateHome home;
    const std::filesystem::path folder = home.Path() / "pelluma";
    auto session = std::make_unique<PaintSession>(31);
    RecoveryJournal journal(folder);
    session->Paint(30, [] {});
    session->Recorder.StoreBuffer(session->Picture);
    const std::vector<std::uint8_t> saved = SerializePicture(session->Picture);
    const int count = session->Picture.Count();
    journal.Restart(session->Picture, session->Recorder, "/p/b.qfo", false);
    if (dropped)
      session.reset();
    else
      (void)session->Picture.TakeFrom(count / 2);
    ASSERT_TRUE(journal.Flush());
    // The file is unnamed until a step names it; its bytes are the picture as it was.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const JournalReadResult read = ParseJournal(FileContents(files[0]));
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(SerializePicture(*read->Picture), saved);
    journal.End();
  }
}

// Whatever follows a Restart, the unnamed file never outlives it: End (a Quit after the save),
// the window's end, or a step of another picture, which begins a journal of its own.
TEST(RecoveryJournal, ARestartedFileWithoutAStepLeavesNothingBehind) {
  enum class Then { End, Destroy, FewerRecords, NewName };
  for (const Then then : {Then::End, Then::Destroy, Then::FewerRecords, Then::NewName}) {
    SCOPED_TRACE(static_cast<int>(then));
    StateHome home;
    const std::filesystem::path folder = home.Path() / "pelluma";
    PaintSession session(29), other(30);
    session.Paint(40, [] {});
    session.Recorder.StoreBuffer(session.Picture);
    other.Paint(3, [] {});
    ASSERT_LT(other.Picture.Count(), session.Picture.Count());
    {
      RecoveryJournal journal(folder);
      journal.Restart(session.Picture, session.Recorder, "", true);
      if (then == Then::End) journal.End();
      if (then == Then::FewerRecords) journal.Record(other.Picture, other.Recorder, "", true);
      if (then == Then::NewName) journal.Record(session.Picture, session.Recorder, "/p/b.qfo", false);
      EXPECT_TRUE(journal.Flush());
    }
    const std::vector<std::string> names = NamesIn(folder);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), IsBeingMade));
    if (then == Then::End || then == Then::Destroy) {
      EXPECT_TRUE(names.empty());
      continue;
    }
    const JournalReadResult read = ReadOnlyOrphan(folder);
    ASSERT_TRUE(read.Ok()) << read.Error();
    const PaintSession& kept = then == Then::FewerRecords ? other : session;
    testing::ExpectSameState(*read, kept.Picture, kept.Recorder);
    EXPECT_EQ(read->Name, then == Then::NewName ? (PictureName{"/p/b.qfo", false}) : PictureName{});
  }
}

// A picture large enough that its Restart is still being written while the window goes on.
PaintSession LargePicture(unsigned seed) {
  PaintSession session(seed);
  session.Paint(600, [] {});
  session.Recorder.StoreBuffer(session.Picture);
  EXPECT_GT(session.Picture.Count(), 150);  // over a megabyte: written in pieces
  return session;
}

// The window goes on at once after a Restart while the writer thread writes the picture: the
// first stroke waits for it and is in the journal when Record returns, an End or another
// picture's Restart stops it, the picture handed over is replaced or destroyed. Whatever the
// window does, the journal ends holding exactly what it was told last, and no file that is not
// a journal is left.
TEST(RecoveryJournal, WhatFollowsARestartAtOnceIsJournaledExactly) {
  enum class Then { Strokes, StrokesThenClose, End, AnotherPicture };
  for (const Then then : {Then::Strokes, Then::StrokesThenClose, Then::End, Then::AnotherPicture}) {
    SCOPED_TRACE(static_cast<int>(then));
    StateHome home;
    const std::filesystem::path folder = home.Path() / "pelluma";
    PaintSession session = LargePicture(40);
    {
      RecoveryJournal journal(folder);
      const auto paint = [&](int steps) {
        session.Paint(steps, [&] { journal.Record(session.Picture, session.Recorder, "/p/a.qfo", false); });
      };
      journal.Restart(session.Picture, session.Recorder, "/p/a.qfo", false);
      if (then == Then::End) {
        journal.End();
        EXPECT_TRUE(NamesIn(folder).empty());
        paint(2);  // begins a journal of its own with everything
      } else if (then == Then::AnotherPicture) {
        // As Open just after a save: the first picture goes while its copy is being written.
        session = LargePicture(41);
        journal.Restart(session.Picture, session.Recorder, "/p/a.qfo", false);
        paint(30);
      } else {
        session.Recorder.StopRecording();
        session.Stroke();
        journal.Record(session.Picture, session.Recorder, "/p/a.qfo", false);
        const JournalReadResult first = ParseJournal(FileContents(journal.CurrentPath()));  // no Flush
        ASSERT_TRUE(first.Ok()) << first.Error();
        testing::ExpectSameState(*first, session.Picture, session.Recorder);
        paint(30);
      }
      if (then != Then::StrokesThenClose) {
        ExpectOnDiskAsPainted(journal, session);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{journal.CurrentPath().filename()});
        continue;  // the journal is kept: the window ended without End
      }
    }
    const JournalReadResult read = ReadOnlyOrphan(folder);
    ASSERT_TRUE(read.Ok()) << read.Error();
    testing::ExpectSameState(*read, session.Picture, session.Recorder);
    EXPECT_EQ(read->Name, (PictureName{"/p/a.qfo", false}));
  }
}

// A write that fails on the writer thread part way through a Restart's picture, and the steps
// after it: told once, no half-written file is left, and once writing works again the next
// step begins a journal with everything.
TEST(RecoveryJournal, ARestartThatFailsPartWayIsToldAndLeavesNoFile) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession session = LargePicture(42);
  RecoveryJournal journal(folder);
  {
    const FileSizeLimit limit(512 * 1024);
    journal.Restart(session.Picture, session.Recorder, "", true);
    session.Paint(3, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
    EXPECT_FALSE(journal.Flush());
  }
  const auto failure = journal.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find(std::strerror(EFBIG)), std::string::npos) << *failure;
  EXPECT_TRUE(NamesIn(folder).empty());
  EXPECT_TRUE(journal.CurrentPath().empty());
  session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ExpectOnDiskAsPainted(journal, session);
  journal.End();
}

// A Restart that cannot write is told as a failed write, and the next step begins afresh.
TEST(RecoveryJournal, ARestartThatCannotWriteIsToldAndTheNextStepBeginsAFreshJournal) {
  StateHome home;
  PutFile(home.Path() / "pelluma", {1, 2, 3});  // a file where the folder should be
  PaintSession session(31);
  session.Paint(20, [] {});
  RecoveryJournal journal(home.Path() / "pelluma");
  journal.Restart(session.Picture, session.Recorder, "", true);
  EXPECT_FALSE(journal.Flush());
  ASSERT_TRUE(journal.TakeFailure());
  std::filesystem::remove(home.Path() / "pelluma");
  session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ExpectOnDiskAsPainted(journal, session);
  journal.End();
}

// New and Open replace the picture after End; a picture handed over without End (fewer
// records than were sent) still begins its own journal rather than mixing two pictures.
TEST(RecoveryJournal, AReplacedPictureIsJournaledAlone) {
  StateHome home;
  PaintSession first(23), second(24);
  {
    RecoveryJournal journal(JournalFolder());
    first.Paint(60, [&] { journal.Record(first.Picture, first.Recorder, "", true); });
    ASSERT_GT(first.Picture.Count(), 0);
    second.Paint(3, [&] { journal.Record(second.Picture, second.Recorder, "", true); });
    ASSERT_LT(second.Picture.Count(), first.Picture.Count());
    ASSERT_TRUE(journal.Flush());
  }
  const JournalReadResult read = ReadOnlyOrphan(home.Path() / "pelluma");
  ASSERT_TRUE(read.Ok()) << read.Error();
  testing::ExpectSameState(*read, second.Picture, second.Recorder);
}

TEST(RecoveryJournal, TheStateFolderIsXdgStateHomesOwnAndPrivate) {
  StateHome home;
  EXPECT_EQ(JournalFolder(), home.Path() / "pelluma");
  ::setenv("XDG_STATE_HOME", "relative/path", 1);  // not absolute: ignored, as the base directory rules say
  const std::string realHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.Path().c_str(), 1);
  EXPECT_EQ(JournalFolder(), home.Path() / ".local" / "state" / "pelluma");
  ::setenv("HOME", realHome.c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home.Path() / "deep" / "state").c_str(), 1);
  PaintSession session(25);
  RecoveryJournal journal(JournalFolder());
  session.Paint(2, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ASSERT_TRUE(journal.Flush());
  struct stat folder {
  }, file{};
  ASSERT_EQ(::stat((home.Path() / "deep" / "state" / "pelluma").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(journal.CurrentPath().c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(journal.CurrentPath().parent_path(), home.Path() / "deep" / "state" / "pelluma");
  journal.End();
}

TEST(RecoveryJournal, AFolderThatCannotBeMadeIsReportedAndPaintingGoesOn) {
  StateHome home;
  PutFile(home.Path() / "pelluma", {1, 2, 3});  // a file where the folder should be
  PaintSession session(26);
  RecoveryJournal journal(home.Path() / "pelluma");
  session.Paint(3, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  EXPECT_FALSE(journal.Flush());
  const auto failure = journal.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("recovery journal cannot be written"), std::string::npos) << *failure;
  EXPECT_FALSE(journal.TakeFailure());
  session.Paint(2, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  EXPECT_FALSE(journal.Flush());
  EXPECT_FALSE(journal.TakeFailure());  // still failing: not told again
  // Once the folder can be made, the next step begins a journal with everything.
  std::filesystem::remove(home.Path() / "pelluma");
  session.Paint(1, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  ExpectOnDiskAsPainted(journal, session);
  journal.End();
}

// "Set aside" and a damaged journal: moved under a dated name in the same folder, contents
// kept, never offered again.
TEST(RecoveryJournal, AJournalSetAsideKeepsItsBytesUnderADatedName) {
  StateHome home;
  const std::filesystem::path folder = home.Path() / "pelluma";
  PaintSession session(27);
  {
    RecoveryJournal journal(folder);
    session.Paint(20, [&] { journal.Record(session.Picture, session.Recorder, "", true); });
  }
  auto orphans = FindOrphanedJournals(folder);
  ASSERT_EQ(orphans.size(), 1u);
  std::vector<std::uint8_t> bytes = FileContents(orphans[0]);
  bytes[JournalHeaderSize + 20] ^= 1;  // damage in the first frame, with more after it
  PutFile(orphans[0], bytes);
  auto claimed = ClaimedJournal::Claim(orphans[0]);
  ASSERT_TRUE(claimed);
  const JournalReadResult read = claimed->Read();
  EXPECT_EQ(read.Fault(), JournalFault::Damaged);
  const auto aside = claimed->SetAside();
  ASSERT_TRUE(aside.Ok()) << aside.Error();
  EXPECT_EQ(aside->parent_path(), folder);
  EXPECT_TRUE(aside->filename().string().starts_with("set-aside-20")) << *aside;
  EXPECT_EQ(FileContents(*aside), bytes);
  EXPECT_FALSE(std::filesystem::exists(orphans[0]));
  EXPECT_TRUE(FindOrphanedJournals(folder).empty());
}

TEST(RecoveryJournal, TheQuestionNamesThePictureItsFolderAndItsStrokes) {
  const struct {
    PictureName name;
    int strokes;
    const char* shown;
  } cases[] = {
      {{"/home/u/Pictures/harbour.qfo", false}, 12, "harbour.qfo in /home/u/Pictures, 12 strokes"},
      {{"/harbour.qfo", false}, 1, "harbour.qfo in /, 1 stroke"},
      // Kept relative by an earlier version: its folder cannot be told.
      {{"harbour.qfo", false}, 2, "harbour.qfo, from a folder not known, 2 strokes"},
      {{"", true}, 3, "Untitled, 3 strokes"},
  };
  for (const auto& c : cases) {
    RecoveredPicture recovered;
    recovered.Name = c.name;
    recovered.StrokeCount = c.strokes;
    EXPECT_EQ(RecoveryQuestion(recovered),
              std::string("pelluma ended without saving a picture (") + c.shown + "). Do you want to recover it?");
  }
}

}  // namespace
}  // namespace pelluma
