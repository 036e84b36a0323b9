// Helpers of the recovery tests: a painting session that is both a run-script script and the
// same messages on an in-process window; pelluma-cli started as a real process; the state of a
// picture as a comparable key; the canvas rows.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journal/JournalFormat.h"
#include "recovery/LiveJournals.h"
#include "support/WindowHarness.h"

namespace pelluma::test {

class PaintingSession {
 public:
  struct Event {
    enum class Kind { Down, Move, Up, SaveAs, Save, CancelledOpen, Undo, Redo, Mark, Timer, Pause } kind;
    bool right = false;
    int x = 0, y = 0;
    std::string path = {};  // SaveAs
  };

  // A stroke through `points` random steps from (x, y), kept on the canvas.
  void Stroke(bool right, int x, int y, int points, unsigned seed);
  // A left press in the swatch row: another tube becomes the current paint.
  void PickTube(int column);
  // A right press in the strip: the mixture becomes a tube, the last buffered stroke is taken back.
  void TakeBack(int column);
  // A left click in the strip's bar area: the level of column `column`'s tube or water (the
  // mixture's brush size in column 0) is set from `y`.
  void SetLevel(int column, int y);
  void SaveAs(const std::string& path) { events_.push_back({Event::Kind::SaveAs, false, 0, 0, path}); }
  void Save() { events_.push_back({Event::Kind::Save}); }
  // Open answered No to its question and cancelled in its dialog: the strip is redrawn whole.
  void CancelledOpen() { events_.push_back({Event::Kind::CancelledOpen}); }
  void Undo() { events_.push_back({Event::Kind::Undo}); }
  void Redo() { events_.push_back({Event::Kind::Redo}); }
  // An "echo N" line: the script says on its output that it got here.
  void Mark() { events_.push_back({Event::Kind::Mark}); }
  // A timer tick, as the desktop gives one every 50 ms: the first draws the strip and sets the
  // paper colour that live watery paint mixes with, so a session starts with one.
  void Tick() { events_.push_back({Event::Kind::Timer}); }
  // A painter's pause in the script ("wait MS"); nothing on the window.
  void Pause(int milliseconds) { events_.push_back({Event::Kind::Pause, false, milliseconds}); }

  std::string Script() const;
  // Every event on the window; `marked(n)` after the n-th mark.
  void Apply(WindowHarness& h, const std::function<void(int)>& marked = {}) const;

 private:
  std::vector<Event> events_;
};

// The canvas rows 0 .. StripTop - 1 of the client area, pixel by pixel.
std::vector<std::uint32_t> CanvasPixels(WindowHarness& h);
// The strip's rows StripTop .. the bottom of the client area.
std::vector<std::uint32_t> StripPixels(WindowHarness& h);

// A picture with its point buffer: what a save would write, and what painting goes on from.
struct PictureState {
  std::vector<std::uint8_t> Records;  // the picture serialized as a file
  PendingBuffer Pending;
  bool operator==(const PictureState&) const = default;
};
PictureState StateOf(const PictureDocument& picture, const PointRecorder& recorder);
PictureState StateOf(const RecoveredPicture& recovered);

// pelluma-cli run-script SCRIPT started in the current directory with the current environment;
// its standard output is read line by line through ReadLine.
class ScriptProcess {
 public:
  explicit ScriptProcess(const std::filesystem::path& script);
  ~ScriptProcess();
  ScriptProcess(const ScriptProcess&) = delete;
  ScriptProcess& operator=(const ScriptProcess&) = delete;

  // The next line of standard output; nullopt at its end.
  std::optional<std::string> ReadLine();
  void Kill();
  // The exit status, or 128 + the signal that ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  bool waited_ = false;
};

// Runs a script to its end as a real process; its exit status and standard output.
struct ProcessResult {
  int status = 0;
  std::string out;
};
ProcessResult RunScriptProcess(const std::string& script);

// The bytes of a journal holding one short stroke in the point buffer, for the picture `name`.
Bytes OneStrokeJournal(const PictureName& name);

}  // namespace pelluma::test
