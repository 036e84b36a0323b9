// "Do you want to save?" before every command that would throw a changed picture away: each
// command against each answer, and after Yes each way the Save As can end. Cancel, and a Save As
// that is cancelled or fails, leave the window exactly as it was; No and a saved picture let the
// command go on.
#include <gtest/gtest.h>

#include "document/PictureFile.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Runs one test body for every pairing of a command with a reply, 25 in all. Each run records the
// window's state, queues the reply, issues the command and then splits on whether it may go on. A
// stopped command is judged by comparing whole states, a finished one by its own result. The state
// must be taken after the strokes and before the command, or the comparison means nothing.
enum class Command { New, Open, Quit, Close, OpenAtStart };
// Yes needs three entries because the Save As it opens can succeed, be cancelled or fail. No and
// Cancel open no Save As.
enum class Reply { YesSaved, YesCancelled, YesFailing, No, Cancel };

struct Case {
  Command command;
  Reply reply;
};

// The enum values index the two tables, so their order must match the enums: Open with No gives 1
// and 3, hence "OpenNo". Each name must be unique within the suite.
std::string Name(const Case& c) {
  static const char* commands[] = {"New", "Open", "Quit", "Close", "OpenAtStart"};
  static const char* replies[] = {"YesSaved", "YesSaveCancelled", "YesSaveFailing", "No", "Cancel"};
  return std::string(commands[int(c.command)]) + replies[int(c.reply)];
}

// What the question must leave alone when the command is stopped.
struct WindowState {
  // Held in serialized form, so that two pictures compare byte by byte.
  std::vector<std::uint8_t> picture;
  std::string fileName;
  bool untitled = true;
  bool modified = false;
  PointBlock buffer{};
  int pointCount = 0;
  std::vector<PixelArray::Word> client;
  bool operator==(const WindowState&) const = default;
};

WindowState StateOf(WindowHarness& h) {
  ScribbleWindow& w = h.Window();
  // The braces fill the fields by position, so a field added or moved in WindowState must move
  // here too. The pixel range stops before row 728, covering rows 0 to 727.
  return {SerializePicture(*w.Session().Picture),
          w.Session().FileName,
          w.Session().Untitled,
          w.Session().Modified,
          w.Session().Recorder.PointBuffer(),
          w.Session().Recorder.PointCount(),
          std::vector<PixelArray::Word>(h.Pixels().Row(0), h.Pixels().Row(728))};
}

class SaveQuestion : public ::testing::TestWithParam<Case> {};

TEST_P(SaveQuestion, CancelAndAnUnsavedYesStopTheCommandNoAndASavedYesLetItGoOn) {
  const auto [command, reply] = GetParam();
  ScratchFolder folder;
  {
    // The inner scope ends this window before the one under test is made. Its file stays in the
    // shared scratch folder.
    WindowHarness other;  // the picture Open reads: one stroke
    RecordStroke(other, 7, 300);
    other.Menu(CM_FILESAVEAS, "other.qfo");
  }
  WindowHarness h;
  h.Menu(CM_FILESAVEAS, "mine.qfo");
  RecordStroke(h, 6, 10);  // changed since the save, still in the point buffer
  // Another paint closes the first stroke's block, so the state covers a stored record as well as
  // points in the buffer.
  RecordStroke(h, 8, 40);
  const WindowState before = StateOf(h);
  const auto mine = FileContents("mine.qfo");

  h.Host().QueueAnswer(reply == Reply::No       ? MessageBoxResult::No
                       : reply == Reply::Cancel ? MessageBoxResult::Cancel
                                                : MessageBoxResult::Yes);
  // The Save As choice must go in ahead of Open's, because its dialog comes first. At most one of
  // these three applies.
  if (reply == Reply::YesSaved) h.Host().QueueChoice(std::string("saved"));
  if (reply == Reply::YesCancelled) h.Host().QueueChoice(std::nullopt);
  if (reply == Reply::YesFailing) h.Host().QueueChoice(std::string("no-such-folder/saved.qfo"));
  if (command == Command::Open) h.Host().QueueChoice(std::string("other.qfo"));
  switch (command) {
    case Command::New:
      h.Menu(CM_FILENEW);
      break;
    case Command::Open:
      h.Menu(CM_FILEOPEN);
      break;
    case Command::Quit:
      h.Menu(CM_EXIT);
      break;
    case Command::Close:
      h.Host().Close();
      break;
    case Command::OpenAtStart:
      // Takes the path directly, so no choice is queued and no open dialog is expected in the log.
      h.Window().OpenAtStart("other.qfo");
      h.Host().Flush();
      break;
  }

  const bool goesOn = reply == Reply::YesSaved || reply == Reply::No;
  const std::string log = h.Log();
  EXPECT_NE(log.find("message: File has changed: Do you want to save?\n"), std::string::npos) << log;
  // Compares two truths, so it fails both when the open dialog is missing and when it appears
  // after a stopped command or for another command.
  EXPECT_EQ(log.find("dialog: open:") != std::string::npos, goesOn && command == Command::Open) << log;
  if (reply == Reply::YesSaved) {
    const auto saved = ReadPicture("saved.qfo");
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    EXPECT_EQ((*saved)->Count(), 2) << "the two strokes' block with the extension added to the name";
  } else {
    EXPECT_FALSE(std::filesystem::exists("saved.qfo"));
  }
  // The picture is already named mine.qfo, yet Yes goes through Save As, so the new strokes land
  // in saved.qfo only.
  EXPECT_EQ(FileContents("mine.qfo"), mine) << "the picture's own file is never touched";
  if (!goesOn) {
    ASSERT_TRUE(h.Alive());
    WindowState after = StateOf(h);
    // A failed write still moves the points from the buffer into the picture. Those three fields
    // are checked on their own and then set back to their old values, so the comparison below
    // still covers the name, both flags and the pixels.
    if (reply == Reply::YesFailing) {
      // The write stored the point buffer as a block first: the same strokes, held as a save holds them.
      EXPECT_EQ(h.Window().Session().Picture->Count(), 2);
      EXPECT_EQ(after.pointCount, 0);
      after.picture = before.picture;
      after.buffer = before.buffer;
      after.pointCount = before.pointCount;
    }
    EXPECT_TRUE(after == before) << "a stopped command changes nothing";
    return;
  }
  switch (command) {
    case Command::New:
      EXPECT_EQ(h.Window().Session().Picture->Count(), 0);
      EXPECT_TRUE(h.Window().Session().Untitled);
      break;
    case Command::Open:
    case Command::OpenAtStart:
      // Reads the file afresh and compares serialized bytes, so every record must match, not just
      // the count.
      EXPECT_EQ(SerializePicture(*h.Window().Session().Picture), SerializePicture(**ReadPicture("other.qfo")));
      EXPECT_FALSE(h.Window().Session().Modified);
      break;
    case Command::Quit:
    case Command::Close:
      EXPECT_FALSE(h.Alive());
      break;
  }
}

std::vector<Case> EveryCase() {
  std::vector<Case> cases;
  // The outer loop runs over commands and the inner one over replies: 5 times 5 cases, each pair
  // once.
  for (Command c : {Command::New, Command::Open, Command::Quit, Command::Close, Command::OpenAtStart})
    for (Reply r : {Reply::YesSaved, Reply::YesCancelled, Reply::YesFailing, Reply::No, Reply::Cancel})
      cases.push_back({c, r});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCommandAndAnswer, SaveQuestion, ::testing::ValuesIn(EveryCase()),
                         [](const auto& info) { return Name(info.param); });

TEST(SaveQuestionScript, AnswerCancelStopsTheQuitAndTheCloseAtTheEnd) {
  ScratchFolder folder;
  // Three answers meet three questions: quit and new are cancelled, and the last, after which no
  // command follows, answers the close at the script's end.
  const auto run = test::RunScript(
      "down left 100 100\nmove 120 110\nup left 120 110\n"
      "answer cancel\nmenu quit\n"
      "answer cancel\nmenu new\n"
      "snapshot after.ppm\n"
      "answer no\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "message: File has changed: Do you want to save?\n"
            "message: File has changed: Do you want to save?\n"
            "message: File has changed: Do you want to save?\n");
  const auto after = test::ReadPpm("after.ppm");
  EXPECT_NE(after.rgb, std::string(after.rgb.size(), '\xff')) << "the stroke is still on the canvas";
}

}  // namespace
}  // namespace pelluma::test
