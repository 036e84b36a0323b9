// `pelluma-cli run-script`: its lines, its errors naming the line, and its snapshots.
#include <gtest/gtest.h>

#include "cli/ScriptLine.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Feeds short scripts to the run-script command and checks exit code, printed text, error text and
// files written; one test calls the line parser directly. Message boxes show up as printed lines,
// while questions and file dialogs need an answer or choice from the script, or the run fails.
// Errors carry the script's name and line number. Runs inside one test share its scratch folder,
// so tests that need a clean start open another.
TEST(RunScript, RefusesLinesItDoesNotUnderstandNamingTheLine) {
  ScratchFolder folder;
  const ScriptRefusal cases[] = {
      {"timer\njump 1 2\n", "script.txt:2: unknown line \"jump\""},
      {"down middle 1 2\n", "script.txt:1: the button must be left or right"},
      {"move 1\n", "script.txt:1: expected \"move X Y\""},
      {"move 1 70000\n", "script.txt:1: \"70000\" is not a coordinate"},
      {"menu print\n", "script.txt:1: unknown menu command \"print\""},
      {"answer maybe\n", "script.txt:1: the answer must be yes, no or cancel"},
      {"# comment\ntimer\nfail-timer\n", "script.txt:3: fail-timer may only be the first line"},
      {"menu quit\ntimer\n", "script.txt:2: the window is already closed"},
      {"crash now\n", "script.txt:1: expected \"crash\""},
      {"echo\n", "script.txt:1: expected \"echo TEXT\""},
      {"wait\n", "script.txt:1: expected \"wait MILLISECONDS\""},
      {"wait -1\n", "script.txt:1: a wait is 0 to 10000 milliseconds"},
      {"wait 10001\n", "script.txt:1: a wait is 0 to 10000 milliseconds"},
      {"wait soon\n", "script.txt:1: \"soon\" is not a coordinate"},
  };
  for (const auto& c : cases) {
    const auto result = RunScript(c.script);
    EXPECT_NE(result.exitCode, 0) << c.script;
    // A substring is enough, so a message may go on after the expected part, for instance to say
    // what was given instead.
    EXPECT_NE(result.err.find(c.told), std::string::npos) << c.script << " gave: " << result.err;
  }
}

// Runs `script` in a folder of its own: it ends well and prints `out`.
void ExpectPrints(const std::string& script, const std::string& out) {
  ScratchFolder folder;
  const auto result = RunScript(script);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, out) << script;
}

TEST(RunScript, EchoPrintsItsTextAndWaitCarriesOn) {
  // Blanks around the echoed text are dropped and those inside it stay. The second echo proves
  // that the script goes on after both waits, the shortest allowed one of 0 included.
  ExpectPrints("echo  step 1 done \nwait 0\nwait 5\necho 2\n", "step 1 done\n2\n");
}

TEST(RunScript, PrintsEveryMessageBoxAndFailsOnAQuestionWithoutAnAnswer) {
  ScratchFolder folder;
  // This box only informs, so it needs no answer and the run still ends with 0.
  const auto refused = RunScript("fail-timer\n");
  EXPECT_EQ(refused.exitCode, 0) << refused.err;
  EXPECT_EQ(refused.out, "message: タイマ－不足: 必要なタイマ－が確保できないので終了します。\n");
  // The user palette has to exist even though the program ended for want of a timer.
  EXPECT_TRUE(std::filesystem::exists(folder.UserPalette()));
  // A file dialog takes its result from a queued choice. With none queued the run fails and blames
  // the line that opened the dialog.
  const auto unanswered = RunScript("menu saveas\n");
  EXPECT_NE(unanswered.exitCode, 0);
  EXPECT_NE(unanswered.err.find("script.txt:1: a file dialog is shown and no choice is queued"), std::string::npos)
      << unanswered.err;
}

TEST(RunScript, SpeaksTheLanguageItIsGiven) {
  ScratchFolder folder;
  const auto english = RunScript("fail-timer\n", "en");
  EXPECT_EQ(english.out, "message: No timer: The timer the program needs cannot be had, so it ends.\n");
  const auto japanese = RunScript("fail-timer\n", "ja");
  EXPECT_EQ(japanese.out, "message: タイマ－不足: 必要なタイマ－が確保できないので終了します。\n");
  // An unknown language gives status 2, and the message lists the accepted values.
  const auto unknown = RunScript("timer\n", "de");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--lang takes en or ja"), std::string::npos) << unknown.err;
}

TEST(RunScript, UnsavedWorkAtTheEndIsAskedAboutAtTheEndOfTheScript) {
  // Pressing and releasing at one place is enough to change the picture, so closing it raises the
  // save question.
  const char* painting = "down left 100 100\nup left 100 100\n";
  {
    ScratchFolder folder;
    const auto unanswered = RunScript(painting);
    EXPECT_NE(unanswered.exitCode, 0);
    // The question is printed before the missing answer is noticed, so it appears in the output of
    // the failed run too.
    EXPECT_EQ(unanswered.out, "message: File has changed: Do you want to save?\n");
    EXPECT_EQ(unanswered.err,
              "script.txt: at the end of the script: a message box asks \"Do you want to save?\" and no answer is "
              "queued\n");
  }
  // In a folder of its own: the run that failed left its picture to be recovered.
  ExpectPrints(std::string(painting) + "answer no\n", "message: File has changed: Do you want to save?\n");
}

TEST(RunScript, SnapshotsTheWholeClientAreaAsPpmOrPng) {
  ScratchFolder folder;
  // The third name contains blanks: the rest of the line is the file name, not just its next word.
  const auto result = RunScript("snapshot first.ppm\nsnapshot first.png\nsnapshot with space.ppm\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto image = test::ReadPpm("first.ppm");
  EXPECT_EQ(image.width, 1024);
  EXPECT_EQ(image.height, 728);
  EXPECT_EQ(image.rgb.substr(0, 3), "\xFF\xFF\xFF");  // erased to white before the first repaint
  // Nothing is painted between the snapshots, so the images must be equal.
  EXPECT_EQ(test::ReadPpm("with space.ppm"), image);
  const test::Bytes png = test::FileContents("first.png");
  const std::string bytes(png.begin(), png.end());
  // A PNG opens with an 8-byte signature and a 4-byte chunk length, which puts the first chunk's
  // type at byte 12. The closing IEND chunk has no data and ends in type and checksum, 4 bytes
  // each, so its type starts 8 bytes before the end.
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
  const auto badName = RunScript("snapshot out.bmp\n");
  EXPECT_NE(badName.err.find("must end in .png or .ppm"), std::string::npos) << badName.err;
}

// A blank or comment line yields no value, which differs from a parsed line whose path is empty,
// as "choose cancel" gives. The carriage return after 600 must not spoil the number, a negative
// coordinate is accepted, and the line number passed in is handed back.
TEST(ScriptLine, ParsesMouseLinesAndSkipsCommentsAndBlanks) {
  EXPECT_FALSE(ParseScriptLine("   ", 1).has_value());
  EXPECT_FALSE(ParseScriptLine("# down left 1 2", 1).has_value());
  const auto down = ParseScriptLine("down right -5 600\r", 7);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->kind, ScriptLine::Kind::Down);
  EXPECT_TRUE(down->right);
  EXPECT_EQ(down->x, -5);
  EXPECT_EQ(down->y, 600);
  EXPECT_EQ(down->number, 7);
  const auto cancel = ParseScriptLine("choose cancel", 1);
  ASSERT_TRUE(cancel.has_value());
  EXPECT_FALSE(cancel->path.has_value());
}

}  // namespace
}  // namespace pelluma::test
