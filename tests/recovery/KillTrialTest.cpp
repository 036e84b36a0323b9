// A real pelluma-cli killed with SIGKILL at many moments of a long session, saves included:
// every start after it gets back the picture as it was after the last finished stroke (the
// step is in the journal file when the button's release has been handled), and a picture file
// is always one whole save. A save makes the next journal ready, so the stroke after it is safe
// too; only the steps just after a take-back of stored records may be lost: the first one
// begins a fresh journal with the whole picture on the writer thread, and the next wait behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "document/PictureFile.h"
#include "journal/OrphanedJournals.h"
#include "recovery/RecoverySupport.h"

namespace pelluma::testing {
namespace {

constexpr int Kills = 70;
// Of the kills, these come at saves: every other one during the save, the others in the pause
// and the stroke just after it.
constexpr int KillsAtSaves = 26;
// Between steps, as a quick painter's hand leaves at least.
constexpr int PauseMs = 2;
// The marks after a take-back of stored records whose steps may still wait for the writer
// thread's fresh journal of the whole picture when the kill comes. (The start's empty picture
// is begun at once, and the first stroke after a save waits until the writer thread has written
// the next journal's picture.)
constexpr int MarksBehindABegin = 3;

// Strokes of every size, tube changes, take-backs, and a save every few steps; a mark and a
// pause after every step. Long enough that a save writes a few hundred kilobytes.
PaintingSession LongSession() {
  PaintingSession session;
  const auto stepDone = [&] {
    session.Mark();
    session.Pause(PauseMs);
  };
  session.Tick();
  for (int i = 0; i < 40; ++i) {
    const int lengths[] = {5, 60, 300, 2100};
    session.Stroke(i % 5 == 3, 40 + (i * 97) % 900, 30 + (i * 61) % 440, lengths[i % 4], unsigned(100 + i));
    stepDone();
    if (i % 7 == 2) {
      session.PickTube(1 + i % 6);
      stepDone();
    }
    if (i % 11 == 5) {
      session.TakeBack(3);
      stepDone();
    }
    if (i % 6 == 5) {
      if (i == 5)
        session.SaveAs("picture.qfo");
      else
        session.Save();
      stepDone();
    }
  }
  return session;
}

struct Expected {
  std::vector<PictureState> states;  // after mark n, at index n (index 0: the empty start)
  std::vector<Bytes> saves;          // every version of the picture file
  std::vector<int> beforeSave;       // the marks after which a save follows
  std::vector<int> begins;           // the marks after which a take-back begins a fresh file of a picture
  // Whether a kill after mark `last` may give back mark `k` < `last`: the steps lost all wait
  // behind the fresh file begun after one mark.
  bool MayLose(int k, int last) const {
    for (const int b : begins)
      if (b <= k && last <= b + MarksBehindABegin) return true;
    return false;
  }
};

Expected RunWithoutKill(const PaintingSession& session) {
  ScratchFolder folder;
  WindowHarness h;
  Expected expected;
  expected.states.push_back(StateOf(*h.Window().Picture, h.Window().Recorder));
  int records = 0;
  session.Apply(h, [&](int mark) {
    expected.states.push_back(StateOf(*h.Window().Picture, h.Window().Recorder));
    Bytes saved = FileContents("picture.qfo");
    if (!saved.empty() && (expected.saves.empty() || expected.saves.back() != saved)) {
      expected.saves.push_back(saved);
      expected.beforeSave.push_back(mark - 1);
    }
    // Fewer records than the journal has: its step begins a fresh file.
    if (h.Window().Picture->Count() < records) expected.begins.push_back(mark - 1);
    records = h.Window().Picture->Count();
  });
  return expected;
}

// The number of an "echo N" line; the other lines are the boxes and dialogs shown.
std::optional<int> MarkOf(const std::string& line) {
  if (line.empty() || line.find(':') != std::string::npos) return std::nullopt;
  return std::stoi(line);
}

struct GotBack {
  PictureState state;
  bool fromFile = false;  // the file holds no point buffer: any state with an empty one matches
  bool Matches(const PictureState& expected) const {
    return fromFile ? expected.Records == state.Records && expected.Pending.PointCount == 0 : expected == state;
  }
};

// What the next start gets back: the orphaned journal's picture, or without one the file.
GotBack WhatANewStartGets(int& fromJournal) {
  const auto orphans = FindOrphanedJournals(JournalFolder());
  EXPECT_LE(orphans.size(), 1u);
  if (!orphans.empty()) {
    auto claimed = ClaimedJournal::Claim(orphans[0]);
    EXPECT_TRUE(claimed);
    const JournalReadResult read = claimed->Read();
    EXPECT_TRUE(read.Ok() || read.Fault() == JournalFault::Empty) << read.Error();
    if (read.Ok()) {
      EXPECT_TRUE(RebuildRecorder(read->Pending).has_value());
      ++fromJournal;
      return {StateOf(*read)};
    }
  }
  if (!std::filesystem::exists("picture.qfo")) return {StateOf(PictureDocument(), PointRecorder()), true};
  const PictureReadResult file = ReadPicture("picture.qfo");
  EXPECT_TRUE(file.Ok()) << file.Error();
  return {file.Ok() ? StateOf(**file, PointRecorder()) : PictureState{}, true};
}

TEST(KillTrial, EveryKillLosesAtMostTheStrokeInProgressAndNoSaveIsHalfWritten) {
  const PaintingSession session = LongSession();
  const Expected expected = RunWithoutKill(session);
  const int marks = int(expected.states.size()) - 1;
  ASSERT_GE(expected.saves.size(), 6u);
  int fromJournal = 0, duringSave = 0, lostBehindBegin = 0;
  std::map<int, int> killedAfterMark;
  for (int trial = 0; trial < Kills; ++trial) {
    SCOPED_TRACE("kill " + std::to_string(trial));
    ScratchFolder folder;
    { std::ofstream("script.txt") << session.Script(); }
    ScriptProcess process("script.txt");
    // Most kills spread over the session, anywhere in a pause or the step after it; the others
    // after the pause before a save, spread over the save, or after the save's own mark.
    const bool atSave = trial >= Kills - KillsAtSaves;
    const int atSaveTrial = trial - (Kills - KillsAtSaves);
    const bool duringTheSave = atSaveTrial % 2 == 0;
    const int saveMark = expected.beforeSave[std::size_t(atSaveTrial / 2) % expected.beforeSave.size()];
    const int target = !atSave ? trial * marks / (Kills - KillsAtSaves) : duringTheSave ? saveMark : saveMark + 1;
    const int delayUs = atSave && duringTheSave ? PauseMs * 1000 + (atSaveTrial * 731) % 4000
                                                : (trial * 1379) % (PauseMs * 1000 + 2000);
    int last = 0;
    while (last < target) {
      const auto line = process.ReadLine();
      ASSERT_TRUE(line) << "the session ended before mark " << target;
      if (const auto mark = MarkOf(*line)) last = *mark;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    process.Kill();
    while (const auto line = process.ReadLine())
      if (const auto mark = MarkOf(*line)) last = *mark;
    ASSERT_EQ(process.Wait(), 128 + SIGKILL);
    ++killedAfterMark[last];

    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().filename().string().starts_with(".picture.qfo.tmp")) ++duringSave;
    if (std::filesystem::exists("picture.qfo")) {
      const Bytes file = FileContents("picture.qfo");
      EXPECT_NE(std::find(expected.saves.begin(), expected.saves.end(), file), expected.saves.end())
          << "the picture file is not one whole save";
    }
    const GotBack got = WhatANewStartGets(fromJournal);
    // The stroke after the last mark may be finished too.
    int k = std::min(last + 1, marks);
    while (k >= 0 && !got.Matches(expected.states[std::size_t(k)])) --k;
    EXPECT_TRUE(k >= last || (k >= 0 && expected.MayLose(k, last)))
        << "killed after mark " << last << ": the picture got back is that of mark " << k << (k < 0 ? " (none)" : "")
        << ", not " << last << " or " << last + 1;
    if (k >= 0 && k < last) ++lostBehindBegin;
  }
  std::cout << "[ kills    ] " << Kills << " kills after " << killedAfterMark.size() << " different marks of " << marks
            << "; " << fromJournal << " recovered from a journal, " << duringSave << " during a save, "
            << lostBehindBegin << " lost steps waiting behind a take-back's fresh journal\n";
  EXPECT_GE(killedAfterMark.size(), 30u);
}

}  // namespace
}  // namespace pelluma::testing
