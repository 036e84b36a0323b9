/*
 * Turns one line of script text into a ScriptLine, or throws std::invalid_argument with a message
 * that the script runner prints after the script's name and line number. The line is split into
 * words, the first word picks the branch, and each branch checks the word count before it reads
 * its operands through the small parsers above. Lines that carry a path or free text go back to
 * the raw text instead, because splitting would lose their inner spaces.
 */
#include "cli/ScriptLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/Messages.h"

namespace pelluma {
namespace {

constexpr int LongestWait = 10000;  // milliseconds

// Splits at spaces, tabs and carriage returns, so a script with CRLF line ends parses the same.
// The words are views into text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    // Blanks at the end of the text leave j equal to i; without this test they would add an empty
    // word.
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// A bad word in a message: quoted, cut short and with its unprintable bytes escaped, so that a
// huge or binary script line gives a short, readable message.
std::string Quoted(std::string_view word) { return "\"" + EchoWord(word) + "\""; }

// The whole word must be a number in the signed 16-bit range: "12a" stops at the a and is refused,
// as are "+5", which from_chars does not take, and 40000.
int Coordinate(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < -32768 || value > 32767)
    throw std::invalid_argument(Quoted(word) + " is not a coordinate");
  return value;
}

bool Button(std::string_view word) {
  if (word == "left") return false;
  if (word == "right") return true;
  throw std::invalid_argument("the button must be left or right, not " + Quoted(word));
}

}  // namespace

// The limit counts bytes of the word before escaping, so 40 unprintable bytes give 160 characters.
// The cast to unsigned char keeps the table index from going negative: byte 0xE9 gives E from the
// high half and 9 from the low, shown as \xE9.
std::string EchoWord(std::string_view word) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string echo;
  const std::string_view shown = word.substr(0, EchoWordLimit);
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      echo += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      echo += c;
    } else {
      echo += "\\x";
      echo += Hex[byte >> 4];
      echo += Hex[byte & 0xF];
    }
  }
  if (word.size() > shown.size()) echo += "…";
  return echo;
}

std::optional<ScriptLine> ParseScriptLine(std::string_view text, int number) {
  const auto w = Words(text);
  // Words yields no empty word, so front() has a character to read. A # opens a comment only at
  // the start of a line: "move 1 2 # x" has five words and is refused.
  if (w.empty() || w[0].front() == '#') return std::nullopt;
  ScriptLine line;
  line.number = number;
  // Has to run before a branch indexes w beyond the verb, since those reads are unchecked.
  auto expect = [&](std::size_t n, const char* form) {
    if (w.size() != n) throw std::invalid_argument(std::string("expected \"") + form + "\"");
  };
  const std::string_view verb = w[0];
  if (verb == "down" || verb == "up") {
    expect(4, "down|up left|right X Y");
    line.kind = verb == "down" ? ScriptLine::Kind::Down : ScriptLine::Kind::Up;
    line.right = Button(w[1]);
    line.x = Coordinate(w[2]);
    line.y = Coordinate(w[3]);
  } else if (verb == "move") {
    expect(3, "move X Y");
    line.kind = ScriptLine::Kind::Move;
    line.x = Coordinate(w[1]);
    line.y = Coordinate(w[2]);
  } else if (verb == "timer") {
    // No kind is set here: Timer is the default in ScriptLine, and this branch depends on it.
    expect(1, "timer");
  } else if (verb == "paint") {
    expect(1, "paint");
    line.kind = ScriptLine::Kind::Paint;
  } else if (verb == "fail-timer") {
    expect(1, "fail-timer");
    line.kind = ScriptLine::Kind::FailTimer;
  } else if (verb == "wait") {
    expect(2, "wait MILLISECONDS");
    line.kind = ScriptLine::Kind::Wait;
    line.x = Coordinate(w[1]);
    // Coordinate has already let through -32768 to 32767, so 20000 gets this far and is refused
    // here. The message spells the limit out and must change with LongestWait.
    if (line.x < 0 || line.x > LongestWait) throw std::invalid_argument("a wait is 0 to 10000 milliseconds");
  } else if (verb == "crash") {
    expect(1, "crash");
    line.kind = ScriptLine::Kind::Crash;
  } else if (verb == "key") {
    expect(1, "key");
    line.kind = ScriptLine::Kind::Key;
  } else if (verb == "menu") {
    expect(2, "menu new|open|save|saveas|export|exportfilm|quit|undo|redo|play|pace5|pace10|pace30");
    line.kind = ScriptLine::Kind::Menu;
    static constexpr std::pair<std::string_view, std::uint16_t> viewCommands[] = {
        {"exportfilm", CM_FILEEXPORTFILM}, {"play", CM_VIEWPLAY},     {"pace5", CM_PLAYPACE5},
        {"pace10", CM_PLAYPACE10},         {"pace30", CM_PLAYPACE30},
    };
    // The table is searched first, then the chain below. A new command goes in either, and its
    // name also belongs in the form text above.
    const auto named =
        std::find_if(std::begin(viewCommands), std::end(viewCommands), [&](const auto& c) { return c.first == w[1]; });
    if (named != std::end(viewCommands))
      line.command = named->second;
    else if (w[1] == "new")
      line.command = CM_FILENEW;
    else if (w[1] == "open")
      line.command = CM_FILEOPEN;
    else if (w[1] == "save")
      line.command = CM_FILESAVE;
    else if (w[1] == "saveas")
      line.command = CM_FILESAVEAS;
    else if (w[1] == "export")
      line.command = CM_FILEEXPORT;
    else if (w[1] == "quit")
      line.command = CM_EXIT;
    else if (w[1] == "undo")
      line.command = CM_EDITUNDO;
    else if (w[1] == "redo")
      line.command = CM_EDITREDO;
    else
      throw std::invalid_argument("unknown menu command " + Quoted(w[1]));
  } else if (verb == "answer") {
    expect(2, "answer yes|no|cancel");
    line.kind = ScriptLine::Kind::Answer;
    if (w[1] == "yes")
      line.answer = MessageBoxResult::Yes;
    else if (w[1] == "no")
      line.answer = MessageBoxResult::No;
    else if (w[1] == "cancel")  // as Esc or the box's close button would answer
      line.answer = MessageBoxResult::Cancel;
    else
      throw std::invalid_argument("the answer must be yes, no or cancel");
  } else if (verb == "choose" || verb == "snapshot" || verb == "echo") {
    line.kind = verb == "choose"     ? ScriptLine::Kind::Choose
                : verb == "snapshot" ? ScriptLine::Kind::Snapshot
                                     : ScriptLine::Kind::Echo;
    // The rest of the line is the path, spaces included.
    const std::size_t start = text.find(verb) + verb.size();
    std::string_view rest = text.substr(start);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    if (rest.empty())
      throw std::invalid_argument(std::string("expected \"") + std::string(verb) +
                                  (line.kind == ScriptLine::Kind::Echo ? " TEXT\"" : " PATH\""));
    // Only choose gives "cancel" a meaning, an empty path; a file of that name can be chosen as
    // ./cancel. Snapshot and echo always set the path, which the runner dereferences without a
    // check.
    if (!(line.kind == ScriptLine::Kind::Choose && rest == "cancel")) line.path = std::string(rest);
  } else {
    throw std::invalid_argument("unknown line " + Quoted(verb));
  }
  return line;
}

}  // namespace pelluma
