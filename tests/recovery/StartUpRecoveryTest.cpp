// A window that ends without saving leaves its journal; the next start offers the picture
// back, sets it aside, or reports a damaged journal, and takes only journals whose owner is gone.
#include <gtest/gtest.h>

#include <regex>

#include "cli/RunScriptCommand.h"
#include "document/PictureFile.h"
#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

// Strokes of both buttons and three tubes, one of them longer than a block of the point buffer,
// so that the picture holds records and the buffer holds the rest.
PaintingSession Strokes() {
  PaintingSession session;
  session.Tick();
  session.Stroke(false, 200, 200, 40, 1);
  session.PickTube(3);
  session.Stroke(false, 500, 300, 2300, 2);
  session.Stroke(true, 700, 100, 60, 3);
  session.PickTube(5);
  session.Stroke(false, 300, 400, 25, 4);
  session.Stroke(false, 310, 410, 0, 5);  // a single dab
  return session;
}

struct Reference {
  std::vector<std::uint32_t> canvas;
  PictureState state;
  Bytes saved;
};

// The session without a crash: the canvas, the state, and the file a save gives.
Reference WithoutCrash(const PaintingSession& session, const std::string& savedName) {
  ScratchFolder folder;
  WindowHarness h;
  session.Apply(h);
  Reference reference{CanvasPixels(h), StateOf(*h.Window().Picture, h.Window().Recorder), {}};
  if (h.Window().Untitled) {
    h.Host().QueueChoice(savedName);
    h.Menu(CM_FILESAVEAS);
  } else {
    h.Menu(CM_FILESAVE);
  }
  reference.saved = FileContents(savedName);
  return reference;
}

// The session run by pelluma-cli up to a `crash`, in the current folder.
void PaintAndCrash(const PaintingSession& session) {
  const ProcessResult crashed = RunScriptProcess(session.Script() + "crash\ntimer\n");
  ASSERT_EQ(crashed.status, CrashExitStatus) << crashed.out;
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "pelluma" / PaletteFileName))
      << "a crash writes no palette";
  ASSERT_EQ(LiveJournals().size(), 1u);
}

// The start-up recovery of a window made after the crash, its box answered Yes.
void RecoverAnsweringYes(WindowHarness& h) {
  h.Host().QueueAnswer(MessageBoxResult::Yes);
  h.Window().OfferRecovery();
  h.Host().Flush();
}

struct NamedCase {
  const char* name;
  bool savedFirst;  // saved as "picture.qfo" before the last strokes, so recovered with its name
};

class CrashAndRecover : public ::testing::TestWithParam<NamedCase> {};

TEST_P(CrashAndRecover, TheCanvasIsAsAfterTheLastStrokeAndSavingGivesTheSameFile) {
  PaintingSession session = Strokes();
  if (GetParam().savedFirst) {
    session.SaveAs("picture.qfo");
    session.Stroke(true, 600, 250, 400, 10);
    session.PickTube(4);
    session.Stroke(false, 650, 260, 2100, 11);
  }
  const Reference reference = WithoutCrash(session, "picture.qfo");

  ScratchFolder folder;
  PaintAndCrash(session);
  WindowHarness h;
  RecoverAnsweringYes(h);
  EXPECT_NE(h.Log().find("message: Recover picture: pelluma ended without saving a picture ("), std::string::npos)
      << h.Log();
  ScribbleWindow& w = h.Window();
  EXPECT_TRUE(w.Modified);
  EXPECT_EQ(w.Untitled, !GetParam().savedFirst);
  if (GetParam().savedFirst) {
    EXPECT_EQ(w.FileName, testing::Absolute("picture.qfo"));
  }
  EXPECT_TRUE(StateOf(*w.Picture, w.Recorder) == reference.state);
  EXPECT_TRUE(CanvasPixels(h) == reference.canvas) << "the recovered canvas differs from the painted one";
  // The recovered picture is in this window's journal; the crashed window's is gone.
  EXPECT_EQ(LiveJournals(), std::vector<std::filesystem::path>{w.Journal.CurrentPath()});

  if (w.Untitled) {
    h.Host().QueueChoice("picture.qfo");
    h.Menu(CM_FILESAVEAS);
  } else {
    h.Menu(CM_FILESAVE);
  }
  EXPECT_EQ(FileContents("picture.qfo"), reference.saved);
  EXPECT_TRUE(LiveJournals().empty()) << "a save ends the journal";
}

INSTANTIATE_TEST_SUITE_P(Pictures, CrashAndRecover,
                         ::testing::Values(NamedCase{"Untitled", false}, NamedCase{"Named", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A take-back leaves the stroke on the canvas until a repaint; the recovered canvas shows the
// picture as recorded, as the repaint of the same window would with its buffer.
TEST(CrashAndRecover, AfterATakeBackTheCanvasShowsWhatIsRecorded) {
  PaintingSession session = Strokes();
  session.TakeBack(2);
  session.Stroke(false, 800, 50, 20, 12);
  session.TakeBack(2);
  std::vector<std::uint32_t> recorded;
  PictureState state;
  {
    ScratchFolder folder;
    WindowHarness h;
    session.Apply(h);
    state = StateOf(*h.Window().Picture, h.Window().Recorder);
    h.Window().ShowBufferOnRepaint = true;
    h.Repaint();
    recorded = CanvasPixels(h);
  }
  ScratchFolder folder;
  PaintAndCrash(session);
  WindowHarness h;
  RecoverAnsweringYes(h);
  EXPECT_TRUE(StateOf(*h.Window().Picture, h.Window().Recorder) == state);
  EXPECT_TRUE(CanvasPixels(h) == recorded);
}

// Undo and redo are journaled: recovered after a crash, the canvas and the picture are the ones
// shown before it, also when undo reached into the records (a long stroke's, and through a save
// into the picture the journal began with), and the strokes painted after an undo follow.
TEST(CrashAndRecover, AfterUndoAndRedoTheCanvasIsTheOneShown) {
  PaintingSession session = Strokes();
  session.SaveAs("picture.qfo");
  session.Stroke(false, 600, 250, 30, 20);
  for (int i = 0; i < 5; ++i) session.Undo();  // through the save, into the long stroke's records
  session.Redo();
  session.Redo();
  session.Stroke(true, 640, 90, 50, 21);
  session.Undo();
  session.Undo();
  session.Redo();
  std::vector<std::uint32_t> shown;
  PictureState state;
  {
    ScratchFolder folder;
    WindowHarness h;
    session.Apply(h);
    shown = CanvasPixels(h);
    state = StateOf(*h.Window().Picture, h.Window().Recorder);
  }
  ScratchFolder folder;
  PaintAndCrash(session);
  WindowHarness h;
  RecoverAnsweringYes(h);
  EXPECT_TRUE(StateOf(*h.Window().Picture, h.Window().Recorder) == state);
  EXPECT_TRUE(CanvasPixels(h) == shown);
}

// A window that ends without End (as after a signal) leaves its journal: the orphan of a test.
void LeaveAnOrphan() {
  WindowHarness h;
  Strokes().Apply(h);
}

TEST(StartUpRecovery, AnsweredNoTheJournalIsSetAsideUnderADatedNameAndTheBoxSaysWhere) {
  ScratchFolder folder;
  LeaveAnOrphan();
  const Bytes journal = FileContents(LiveJournals().at(0));
  const ScriptResult run = RunScript("answer no\nmenu quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::regex told(
      "message: Recover picture: pelluma ended without saving a picture \\(Untitled, 5 strokes\\)\\. Do you want to "
      "recover it\\?\n"
      "message: Recover picture: \"window-[^/\"]*\\.journal\": The picture was not recovered\\. The journal is kept as "
      "\"(.*/"
      "set-aside-\\d{4}-\\d\\d-\\d\\d-\\d{6}-window-[^/\"]*\\.journal)\"\\. To get the picture back from it, run: "
      "pelluma-cli recover \"\\1\" picture\\.qfo\n");
  std::smatch where;
  ASSERT_TRUE(std::regex_match(run.out, where, told)) << run.out;
  EXPECT_EQ(FileContents(where[1].str()), journal) << "nothing is deleted";
  EXPECT_TRUE(LiveJournals().empty());
  EXPECT_TRUE(FindOrphanedJournals(JournalFolder()).empty());
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* told;
};

class DamagedJournal : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedJournal, IsToldInOneBoxAndMovedAsideAndTheProgramStartsNormally) {
  ScratchFolder folder;
  LeaveAnOrphan();
  const auto path = LiveJournals().at(0);
  Bytes bytes = FileContents(path);
  GetParam().apply(bytes);
  PutFile(path, bytes);
  const ScriptResult run = RunScript("down left 50 50\nup left 50 50\nanswer no\nmenu quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string prefix =
      "message: Recover picture: \"" + path.filename().string() + "\": " + std::string(GetParam().told);
  EXPECT_EQ(run.out.rfind(prefix, 0), 0u) << run.out;
  EXPECT_NE(run.out.find("The journal is kept as \"" + JournalFolder().string() + "/set-aside-"), std::string::npos);
  EXPECT_EQ(run.out.find("pelluma-cli recover"), std::string::npos) << "a damaged journal gives no picture";
  // One box for the journal, then the question at Quit.
  EXPECT_EQ(run.out.find("message:", 1), run.out.find("message: File has changed")) << run.out;
  EXPECT_TRUE(LiveJournals().empty());
  std::vector<Bytes> kept;
  for (const auto& entry : std::filesystem::directory_iterator(JournalFolder()))
    kept.push_back(FileContents(entry.path()));
  EXPECT_EQ(kept, std::vector<Bytes>{bytes}) << "the damaged journal is kept as it was";
}

INSTANTIATE_TEST_SUITE_P(Journals, DamagedJournal,
                         ::testing::Values(Damage{"TheFirstFrame",
                                                  [](Bytes& b) { b.at(JournalHeaderSize + 6) ^= 0x40; },
                                                  "The recovery journal is damaged"},
                                           Damage{"TheHeader", [](Bytes& b) { b.at(3) ^= 1; },
                                                  "The file is not a pelluma recovery journal."},
                                           Damage{"NotAJournalAtAll", [](Bytes& b) { b.assign(100, 'x'); },
                                                  "The file is not a pelluma recovery journal."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUpRecovery, TwoWindowsKeepTheirOwnJournalsAndOnlyAnEndedOnesIsOffered) {
  ScratchFolder folder;
  auto first = std::make_unique<WindowHarness>();
  WindowHarness second;
  Strokes().Apply(*first);
  PaintingSession other;
  other.Tick();
  other.Stroke(true, 900, 400, 10, 7);
  other.Apply(second);
  first->Window().Journal.Flush();
  second.Window().Journal.Flush();
  const auto firstJournal = first->Window().Journal.CurrentPath();
  const auto secondJournal = second.Window().Journal.CurrentPath();
  ASSERT_FALSE(firstJournal.empty());
  ASSERT_NE(firstJournal, secondJournal);
  // Both owners run: a start offers nothing.
  const ScriptResult nothing = RunScript("menu quit\n");
  EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
  EXPECT_EQ(nothing.out, "");

  first.reset();
  const ScriptResult offered = RunScript("answer yes\nanswer no\nmenu quit\n");
  EXPECT_EQ(offered.exitCode, 0) << offered.err;
  EXPECT_EQ(offered.out,
            "message: Recover picture: pelluma ended without saving a picture (Untitled, 5 strokes). Do you want to "
            "recover it?\nmessage: File has changed: Do you want to save?\n");
  EXPECT_FALSE(std::filesystem::exists(firstJournal));
  EXPECT_EQ(LiveJournals(), std::vector<std::filesystem::path>{secondJournal});
  second.Window().Journal.Flush();
  second.Window().Journal.End();
}

TEST(StartUpRecovery, AnAnswerAtTheTopOfAScriptAnswersTheStartUpBoxNotALaterOne) {
  ScratchFolder folder;
  LeaveAnOrphan();
  // Without an answer before the window the start-up box has none.
  const ScriptResult unanswered = RunScript("menu quit\n");
  EXPECT_NE(unanswered.exitCode, 0);
  EXPECT_NE(unanswered.err.find("script.txt:0: a message box asks \"pelluma ended without saving"), std::string::npos)
      << unanswered.err;
  const ScriptResult answered = RunScript("answer yes\nanswer no\nmenu quit\n");
  EXPECT_EQ(answered.exitCode, 0) << answered.err;
  EXPECT_TRUE(LiveJournals().empty());
}

}  // namespace
}  // namespace pelluma::testing
