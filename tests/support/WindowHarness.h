// Test support: the real main window on the headless host, with shorthands for the mouse and
// the menu; and run-script carried out in-process. A test makes a ScratchFolder before the
// window, as the palette file lives in the current directory.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/ScribbleWindow.h"
#include "headless/HeadlessHost.h"
#include "palette/PaletteFile.h"
#include "support/TestFiles.h"
#include "support/WindowSetUp.h"

namespace pelluma::test {

// Mouse positions that hit the strip: x in the middle of the hit range of column c
// (30c + 5 .. 30c + 34), and y of the swatch row, StripTop + 10 (painting positions are mouse + 1).
constexpr int MouseX(int column) { return StripColumnWidth * column + 20; }
inline constexpr int SwatchRowY = WindowStripTop + 10;

// Writes `palette` as the palette file of the current directory: the window made next starts
// with it.
void PutPaletteFile(const PaletteContents& palette);

class WindowHarness {
 public:
  // Creates the window (constructor, set-up, first repaint) in the current directory.
  explicit WindowHarness(bool refuseTimer = false);

  HeadlessHost& Host() { return host_; }
  ScribbleWindow& Window() { return *static_cast<ScribbleWindow*>(host_.Window()); }
  bool Alive() const { return host_.Alive(); }
  PixelArray& Pixels() { return host_.ClientPixels(); }
  std::string Log() const { return log_.str(); }

  void LeftDown(int x, int y);
  void LeftUp(int x, int y);
  void RightDown(int x, int y);
  void RightUp(int x, int y);
  void Move(int x, int y);
  void Timer() { host_.Deliver(TimerMessage(PaletteTimerId)); }
  void Repaint() { host_.Repaint(); }
  void Menu(std::uint16_t command) { host_.Deliver(CommandMessage(command)); }
  // A File menu command whose file dialog is answered with `choice` (empty: cancelled).
  void Menu(std::uint16_t command, std::optional<std::string> choice) {
    host_.QueueChoice(std::move(choice));
    Menu(command);
  }

  // A left click at one point.
  void LeftClick(int x, int y);

  // The window's roles to set a scene up with (WindowSetUp.h).
  PaletteStrip& SetUpStrip() { return WindowSetUp::Strip(Window()); }
  StrokeInProgress& SetUpStroke() { return WindowSetUp::Stroke(Window()); }
  DocumentSession& SetUpSession() { return WindowSetUp::Session(Window()); }

 private:
  std::ostringstream log_;
  HeadlessHost host_;
  std::uint16_t keys_ = 0;
};

// A joined stroke in slot `slot`'s paint, chosen in the strip first: the start at (x0, 10) and
// three points to the right of it.
void RecordStroke(WindowHarness& h, int slot, int x0);

struct ScriptResult {
  int exitCode = 0;
  std::string out;
  std::string err;
};
// A script (or the name of a script file) and what run-script says when it refuses it.
struct ScriptRefusal {
  const char* script;
  const char* told;
};

// Writes the script to "script.txt" in the current directory and runs it there.
// In the language of the Japanese session unless `language` (run-script's --lang) says otherwise.
ScriptResult RunScript(const std::string& script, const std::string& language = "ja");

// Reads a binary PPM written by a snapshot; width, height and RGB bytes.
struct PpmImage {
  int width = 0;
  int height = 0;
  std::string rgb;
  bool operator==(const PpmImage&) const = default;
};
PpmImage ReadPpm(const std::filesystem::path& path);

}  // namespace pelluma::test
