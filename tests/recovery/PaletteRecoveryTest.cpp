// Recovery brings the whole window back: the palette as after the last stroke or strip click,
// the question left unanswered kept for the next start, and pelluma-cli recover, which writes
// the picture of any journal, set aside or not.
#include <gtest/gtest.h>

#include "cli/RecoverCommand.h"
#include "cli/RunScriptCommand.h"
#include "document/PictureFile.h"
#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

// Levels moved (the mixture follows them), a new tube made from the mixture, strokes joined, a
// chosen paint, a stroke, and a level moved after it: only that click is after the last stroke.
PaintingSession PaletteWork() {
  PaintingSession session;
  session.Tick();
  session.SetLevel(3, 600);                // yellow
  session.SetLevel(7, 640);                // blue
  session.SetLevel(1, 580);                // water
  session.TakeBack(DefaultTubeCount + 1);  // the buffer is empty: only the new tube
  session.SetLevel(DefaultTubeCount + 1, 590);
  session.PickTube(WaterSlot);  // joined strokes
  session.PickTube(0);          // the mixture
  session.Stroke(false, 300, 200, 30, 7);
  session.PickTube(5);
  session.SetLevel(4, 620);
  session.Tick();
  return session;
}

// A stroke taken back by a new tube (the undo indicator on), the mixture's brush size moved last.
PaintingSession TakeBackWork() {
  PaintingSession session;
  session.Tick();
  session.SetLevel(5, 610);
  session.SetLevel(8, 630);
  session.Stroke(true, 400, 150, 20, 3);
  session.Stroke(false, 420, 160, 20, 4);
  session.TakeBack(DefaultTubeCount + 1);
  session.SetLevel(0, 600);
  session.Tick();
  return session;
}

// Joined strokes and a stale mixture pen, then an Open cancelled in its dialog: the strip is
// redrawn whole, with the join mode off and the mixture's pens made afresh.
PaintingSession RedrawnWork() {
  PaintingSession session;
  session.Tick();
  session.TakeBack(DefaultTubeCount + 1);
  session.PickTube(WaterSlot);
  session.SetLevel(6, 600);
  session.Stroke(false, 300, 250, 25, 9);
  session.SetLevel(9, 640);
  session.CancelledOpen();
  session.Tick();
  return session;
}

struct Work {
  const char* name;
  PaintingSession (*session)();
  int currentSlot;
  bool joinMode;
  bool undoShown;
};

class PaletteRecovery : public ::testing::TestWithParam<Work> {};

TEST_P(PaletteRecovery, TheStripAfterRecoveryIsPixelForPixelTheStripBeforeTheCrash) {
  const PaintingSession session = GetParam().session();
  std::vector<std::uint32_t> strip;
  SlotArray slots{};
  {
    ScratchFolder folder;
    WindowHarness h;
    session.Apply(h);
    ASSERT_EQ(h.Window().TubeCount, DefaultTubeCount + 1);
    ASSERT_EQ(h.Window().JoinMode, GetParam().joinMode);
    ASSERT_EQ(h.Window().UndoShown, GetParam().undoShown);
    strip = StripPixels(h);
    slots = h.Window().Slots;
  }
  ScratchFolder folder;
  const ProcessResult crashed = RunScriptProcess(session.Script() + "crash\n");
  ASSERT_EQ(crashed.status, CrashExitStatus) << crashed.out;
  WindowHarness h;
  h.Host().QueueAnswer(MessageBoxResult::Yes);
  h.Window().OfferRecovery();
  h.Host().Flush();
  h.Timer();
  ScribbleWindow& w = h.Window();
  EXPECT_EQ(w.TubeCount, DefaultTubeCount + 1);
  EXPECT_EQ(w.CurrentSlot, GetParam().currentSlot);
  EXPECT_EQ(w.JoinMode, GetParam().joinMode);
  EXPECT_EQ(w.UndoShown, GetParam().undoShown);
  EXPECT_TRUE(w.Slots == slots) << "every slot, its level and the mixture";
  EXPECT_TRUE(StripPixels(h) == strip) << "the recovered strip differs from the one before the crash";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, PaletteRecovery,
    ::testing::Values(Work{"MixtureTubeLevelsAndPaint", PaletteWork, 5, true, false},
                      Work{"TakeBackAndMixtureBrush", TakeBackWork, DefaultCurrentSlot, false, true},
                      Work{"RedrawnAfterACancelledOpen", RedrawnWork, DefaultCurrentSlot, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that ends without End leaves its journal, as a crash would.
void LeaveAnOrphan(const PaintingSession& session) {
  WindowHarness h;
  session.Apply(h);
}

PaintingSession TwoStrokes() {
  PaintingSession session;
  session.Tick();
  session.Stroke(false, 200, 200, 40, 1);
  session.PickTube(3);
  session.Stroke(true, 500, 300, 2300, 2);  // longer than a block: records and a buffer
  return session;
}

TEST(RecoveryQuestion, EscInTheRecoveryBoxKeepsTheJournalAndAsksAgainAtTheNextStart) {
  ScratchFolder folder;
  LeaveAnOrphan(TwoStrokes());
  const auto journals = LiveJournals();
  ASSERT_EQ(journals.size(), 1u);
  const Bytes journal = FileContents(journals[0]);
  const ScriptResult later = RunScript("answer cancel\nmenu quit\n");
  EXPECT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.out.find("message:", 1), std::string::npos) << "only the question: " << later.out;
  EXPECT_EQ(LiveJournals(), journals);
  EXPECT_EQ(FileContents(journals[0]), journal) << "the journal stays as it was";
  const ScriptResult again = RunScript("answer yes\nanswer no\nmenu quit\n");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out.rfind("message: Recover picture: pelluma ended without saving a picture", 0), 0u) << again.out;
}

// The file a save of the same session gives.
Bytes SavedFile(const PaintingSession& session) {
  ScratchFolder folder;
  WindowHarness h;
  session.Apply(h);
  h.Host().QueueChoice(std::string("saved.qfo"));
  h.Menu(CM_FILESAVEAS);
  return FileContents("saved.qfo");
}

struct RecoverRun {
  int status = 0;
  std::string out, err;
};
RecoverRun Recover(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunRecoverCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(RecoverCommand, WritesThePictureOfALiveOrSetAsideJournalAsASaveWould) {
  const PaintingSession session = TwoStrokes();
  const Bytes saved = SavedFile(session);
  ScratchFolder folder;
  LeaveAnOrphan(session);
  const auto live = LiveJournals().at(0);
  RecoverRun run = Recover({live.string(), "live.qfo"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\"live.qfo\": 2 strokes recovered\n");
  EXPECT_EQ(FileContents("live.qfo"), saved);

  // No in the start-up box sets it aside; the box says how to get it back, and that works.
  const ScriptResult no = RunScript("answer no\nmenu quit\n");
  const std::string told = "run: pelluma-cli recover \"";
  const std::size_t at = no.out.find(told);
  ASSERT_NE(at, std::string::npos) << no.out;
  const std::string asideName = no.out.substr(at + told.size(), no.out.find('"', at + told.size()) - at - told.size());
  EXPECT_TRUE(LiveJournals().empty());
  run = Recover({asideName, "aside.qfo"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FileContents("aside.qfo"), saved);
}

TEST(RecoverCommand, ADamagedOrWrongFileExitsNonZeroWithItsNameAndTheReasonAndWritesNothing) {
  ScratchFolder folder;
  LeaveAnOrphan(TwoStrokes());
  Bytes damaged = FileContents(LiveJournals().at(0));
  damaged.at(JournalHeaderSize + 6) ^= 0x40;  // before its first step: no picture at all
  PutFile("damaged.journal", damaged);
  PutFile("picture.qfo", {0x32, 0, 0, 0, 0x32, 0, 0x32, 0});
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"damaged.journal", "out.qfo"}, 1, "pelluma-cli recover: \"damaged.journal\": The recovery journal is damaged"},
      {{"picture.qfo", "out.qfo"},
       1,
       "pelluma-cli recover: \"picture.qfo\": The file is not a pelluma recovery journal."},
      {{"absent.journal", "out.qfo"}, 1, "pelluma-cli recover: \"absent.journal\": The file cannot be opened"},
      {{"damaged.journal"}, 2, "usage: pelluma-cli recover JOURNAL OUT.qfo"},
  };
  for (const auto& c : cases) {
    const RecoverRun run = Recover(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists("out.qfo"));
  }
}

}  // namespace
}  // namespace pelluma::testing
