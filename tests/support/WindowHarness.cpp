/*
 * Drives a real window with messages handed to the headless host, and gives tests a way to run
 * scripts and read snapshots. The mouse methods share one word of held buttons, so a Move between
 * a press and its release arrives as a drag.
 */
#include "support/WindowHarness.h"

#include <fstream>
#include <stdexcept>

#include "app/PaintApplication.h"
#include "cli/RunScriptCommand.h"
#include "resources/Language.h"
#include "version/ProgramVersion.h"

namespace pelluma::test {

void PutPaletteFile(const PaletteContents& palette) {
  const auto encoded = EncodePalette(palette);
  PutFile(PaletteFileName, Bytes(encoded.begin(), encoded.end()));
}

WindowHarness::WindowHarness(bool refuseTimer) : host_(ClientWidth, ClientHeight, log_) {
  // The tests pin the texts of a Japanese session, the program's original ones.
  SetLanguage(Language::Japanese);
  // Must come before Create, which runs the window's set-up.
  host_.RefuseTimer(refuseTimer);
  host_.Create(std::make_unique<ScribbleWindow>(ProgramNameAndVersion));
}

void WindowHarness::LeftDown(int x, int y) {
  // The bit changes before the message goes out: a press reports its button as held, a release
  // does not.
  keys_ |= MK_LBUTTON;
  host_.Deliver(MouseMessage(WM_LBUTTONDOWN, x, y, keys_));
}
void WindowHarness::LeftUp(int x, int y) {
  keys_ &= std::uint16_t(~MK_LBUTTON);
  host_.Deliver(MouseMessage(WM_LBUTTONUP, x, y, keys_));
}
void WindowHarness::RightDown(int x, int y) {
  keys_ |= MK_RBUTTON;
  host_.Deliver(MouseMessage(WM_RBUTTONDOWN, x, y, keys_));
}
void WindowHarness::RightUp(int x, int y) {
  keys_ &= std::uint16_t(~MK_RBUTTON);
  host_.Deliver(MouseMessage(WM_RBUTTONUP, x, y, keys_));
}
void RecordStroke(WindowHarness& h, int slot, int x0) {
  h.LeftClick(MouseX(slot), SwatchRowY);
  // The click flips the mode, so it is made only when joining is off.
  if (!h.Window().Strip().JoinMode) h.LeftClick(MouseX(WaterSlot), SwatchRowY);
  // With x0 = 50 the mouse goes down at 49, moves to 50, 51 and 52, and is released at 52.
  h.LeftDown(x0 - 1, 9);
  for (int i = 1; i <= 3; ++i) h.Move(x0 - 1 + i, 9);
  h.LeftUp(x0 + 2, 9);
}

void WindowHarness::Move(int x, int y) { host_.Deliver(MouseMessage(WM_MOUSEMOVE, x, y, keys_)); }
void WindowHarness::LeftClick(int x, int y) {
  LeftDown(x, y);
  LeftUp(x, y);
}

ScriptResult RunScript(const std::string& script, const std::string& language) {
  {
    // The inner block closes the file, so the text is written out before the command reads it.
    std::ofstream file("script.txt");
    file << script;
  }
  std::ostringstream out, err;
  ScriptResult result;
  result.exitCode = RunScriptCommand({"--lang", language, "script.txt"}, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

PpmImage ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  PpmImage image;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  // Takes the single whitespace byte after the maximum value; skipping more could swallow pixel
  // bytes that look like spaces.
  in.get();
  if (!in || magic != "P6" || maxValue != 255) throw std::runtime_error("not a binary PPM: " + path.string());
  image.rgb.resize(std::size_t(image.width) * image.height * 3);
  in.read(image.rgb.data(), std::streamsize(image.rgb.size()));
  if (!in) throw std::runtime_error("short PPM: " + path.string());
  return image;
}

}  // namespace pelluma::test
