#include "cli/RunScriptCommand.h"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/PaintApplication.h"
#include "cli/CommandArguments.h"
#include "cli/ScriptLine.h"
#include "files/ReadOnlyFile.h"
#include "headless/HeadlessHost.h"
#include "image/ImageWriter.h"
#include "resources/Language.h"

namespace pelluma {
namespace {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the main window on the headless host and carries out the script's lines in order.
class ScriptPlatform : public WindowPlatform {
 public:
  ScriptPlatform(std::vector<ScriptLine> lines, std::ostream& out, ClientSize client)
      : lines_(std::move(lines)), out_(out), host_(client.width, client.height, out) {}

  int RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) override {
    // The lines before the window: fail-timer as the first, and the answers at the top, which
    // answer the boxes shown at start-up.
    std::size_t first = 0;
    if (!lines_.empty() && lines_[0].kind == ScriptLine::Kind::FailTimer) {
      host_.RefuseTimer(true);
      first = 1;
    }
    for (; first < lines_.size() && lines_[first].kind == ScriptLine::Kind::Answer; ++first) Carry(lines_[first]);
    host_.Create(std::move(window));
    if (host_.Alive()) {
      shown();
      host_.Flush();
    }
    for (std::size_t i = first; i < lines_.size(); ++i) Carry(lines_[i]);
    atEnd_ = true;
    if (host_.Alive()) host_.Close();
    if (host_.Alive()) throw ScriptError("the window did not close");
    return 0;
  }

  // Where a failure happened, to follow the script's name: ":N" for line N, or the closing
  // after the last line (a question about unsaved work there has no line to answer it).
  std::string Place() const {
    if (atEnd_) return ": at the end of the script";
    std::string place(1, ':');
    place += std::to_string(current_);  // not ":" + ...: GCC 12 warns there (-Wrestrict) for nothing
    return place;
  }

 private:
  void NeedWindow() {
    if (!host_.Alive()) throw ScriptError("the window is already closed");
  }

  void Carry(const ScriptLine& line) {
    using Kind = ScriptLine::Kind;
    current_ = line.number;
    switch (line.kind) {
      case Kind::Down:
      case Kind::Up: {
        NeedWindow();
        const std::uint16_t bit = line.right ? MK_RBUTTON : MK_LBUTTON;
        const bool down = line.kind == Kind::Down;
        keys_ = down ? std::uint16_t(keys_ | bit) : std::uint16_t(keys_ & ~bit);
        const std::uint16_t id =
            line.right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
        host_.Deliver(MouseMessage(id, line.x, line.y, keys_));
        break;
      }
      case Kind::Move:
        NeedWindow();
        host_.Deliver(MouseMessage(WM_MOUSEMOVE, line.x, line.y, keys_));
        break;
      case Kind::Timer:
        NeedWindow();
        if (host_.TimerActive()) host_.Deliver(TimerMessage(PaletteTimerId));
        break;
      case Kind::Paint:
        NeedWindow();
        host_.Repaint();
        break;
      case Kind::Key:
        NeedWindow();
        host_.Deliver(Message{WM_KEYDOWN, 0, 0});
        break;
      case Kind::Menu:
        NeedWindow();
        host_.Deliver(CommandMessage(line.command));
        break;
      case Kind::Answer:
        host_.QueueAnswer(line.answer);
        break;
      case Kind::Choose:
        host_.QueueChoice(line.path);
        break;
      case Kind::Snapshot: {
        const Status written = WriteImage(*line.path, host_.ClientPixels(), host_.ClientPixels().Height());
        if (!written.Ok()) throw ScriptError("cannot write " + *line.path + ": " + written.Error());
        break;
      }
      case Kind::FailTimer:
        throw ScriptError("fail-timer may only be the first line");
      case Kind::Echo:
        out_ << *line.path << std::endl;  // at once: a test watching the output follows the script
        break;
      case Kind::Wait:
        std::this_thread::sleep_for(std::chrono::milliseconds(line.x));
        break;
      case Kind::Crash:
        Crash();
    }
  }

  // Ends the process at once, as a crash would: no destructor runs and the palette is not
  // written. The journal is put on disk first, so that what it holds does not depend on timing.
  [[noreturn]] void Crash() {
    if (host_.Alive()) host_.Window()->FlushRecoveryState();
    out_.flush();
    std::cerr.flush();
    ::_exit(CrashExitStatus);
  }

  std::vector<ScriptLine> lines_;
  std::ostream& out_;
  HeadlessHost host_;
  std::uint16_t keys_ = 0;
  int current_ = 0;  // the line being carried out; 0 while the window starts
  bool atEnd_ = false;
};

}  // namespace

// Far more than any script written by hand or by a test (a line is a few bytes).
constexpr std::size_t LargestScript = 16u << 20;

int RunScriptCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (RefuseRepeatedOption(args, "run-script", "usage: pelluma-cli run-script [--lang en|ja] SCRIPT\n", err)) return 2;
  // The texts are the session's language's unless --lang names one.
  Language language = LanguageFromEnvironment();
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--lang") {
      rest.push_back(args[i]);
      continue;
    }
    const auto named = i + 1 < args.size() ? LanguageNamed(args[i + 1]) : std::nullopt;
    if (!named) {
      err << "pelluma-cli: --lang takes en or ja\n";
      return 2;
    }
    language = *named;
    ++i;
  }
  if (rest.size() != 1) {
    err << "usage: pelluma-cli run-script [--lang en|ja] SCRIPT\n";
    return 2;
  }
  SetLanguage(language);
  const std::string& script = rest[0];
  // Read as a picture is: a regular file only, never waiting on a FIFO or reading a device
  // without end, and no larger than a script can sensibly be.
  ReadOnlyFile file(script);
  std::vector<std::uint8_t> bytes;
  Status read = file.ReadUpTo(bytes, LargestScript + 1);
  if (read.Ok() && bytes.size() > LargestScript)
    read = Status::Failure("The script is larger than " + std::to_string(LargestScript >> 20) + " MB.");
  if (!read.Ok()) {
    err << "pelluma-cli run-script: " << script << ": " << read.Error() << '\n';
    return 1;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<ScriptLine> lines;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    try {
      if (auto line = ParseScriptLine(text, number)) lines.push_back(*line);
    } catch (const std::invalid_argument& e) {
      err << script << ":" << number << ": " << e.what() << '\n';
      return 1;
    }
  }
  PaintApplication application;
  ScriptPlatform platform(std::move(lines), out, application.MainClientSize());
  try {
    return application.Run(platform);
  } catch (const std::exception& e) {
    err << script << platform.Place() << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace pelluma
