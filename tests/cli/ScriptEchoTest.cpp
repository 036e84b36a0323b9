// A run-script line it does not understand is named in the message by a short, printable echo
// of the bad word, however long or binary the word is.
#include <gtest/gtest.h>

#include <string>

#include "cli/ScriptLine.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Turns the parser's exception into a string so that a table can compare whole messages, then
// sends a huge binary line through the complete command. Together the tests hold the echo of a bad
// word to forty characters plus an ellipsis, with unprintable bytes written as hex escapes.
std::string ParseError(const std::string& line) {
  try {
    ParseScriptLine(line, 1);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(ScriptEcho, CutsLongWordsAndEscapesUnprintableBytes) {
  // Forty is the longest word shown whole; one more digit brings the ellipsis. The case with a
  // zero byte passes its length, 10, since the string would otherwise end after "pr".
  const std::string fortyDigits(40, '7');
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"move 1 " + fortyDigits, "\"" + fortyDigits + "\" is not a coordinate"},
      {"move 1 " + fortyDigits + "8", "\"" + fortyDigits + "…\" is not a coordinate"},
      {"move 1 " + std::string(10'000'000, '9'), "\"" + std::string(40, '9') + "…\" is not a coordinate"},
      {std::string("jump\x01\x7F\xFF\\x"), "unknown line \"jump\\x01\\x7F\\xFF\\\\x\""},
      {std::string("down \x1B[2J 1 2"), "the button must be left or right, not \"\\x1B[2J\""},
      {std::string("menu pr\0nt", 10), "unknown menu command \"pr\\x00nt\""},
      {"move 1 70000", "\"70000\" is not a coordinate"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.line), c.message) << c.line.substr(0, 60);
}

TEST(ScriptEcho, AHugeBinaryScriptGivesOneShortMessage) {
  test::ScratchFolder folder;
  std::string junk(5'000'000, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = char(0x80 + i % 0x60);
  const auto result = test::RunScript("timer\n" + junk + "\n");
  EXPECT_NE(result.exitCode, 0);
  EXPECT_EQ(result.err.rfind("script.txt:2: unknown line \"\\x80\\x81", 0), 0u) << result.err.substr(0, 200);
  // Forty bytes escaped at four characters each take 160, which leaves room for the fixed text.
  EXPECT_LT(result.err.size(), 300u);
}

}  // namespace
}  // namespace pelluma::test
