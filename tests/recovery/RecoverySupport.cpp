/*
 * Keeps a painting session as a list of events and plays it back in two ways, as run-script text
 * for a separate process or as calls on an in-process window, so that a test can compare the two.
 * Script and Apply walk the same list in order and have to give each kind the same meaning.
 * ScriptProcess runs such a script behind a pipe, and the state and pixel helpers turn windows and
 * pictures into values that compare with ==.
 */
#include "recovery/RecoverySupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#include "document/PictureFile.h"
#include "journal/JournalFiles.h"

extern char** environ;

namespace pelluma::test {
namespace {

// Canvas mouse positions: painting positions are mouse + 1, and the canvas ends above StripTop.
constexpr int CanvasMouseBottom = 500;

}  // namespace

// The random steps are drawn once and stored, so Script and Apply replay the same path. With
// `points` 0 the stroke is a press and a release at one place.
void PaintingSession::Stroke(bool right, int x, int y, int points, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-6, 6);
  events_.push_back({Event::Kind::Down, right, x, y});
  for (int i = 0; i < points; ++i) {
    // The next step starts from the clamped position: from x = 2 a step of -6 gives 0, not -4. The
    // limit on y keeps the stroke out of the strip.
    x = std::clamp(x + step(random), 0, ClientWidth - 1);
    y = std::clamp(y + step(random), 0, CanvasMouseBottom);
    events_.push_back({Event::Kind::Move, right, x, y});
  }
  events_.push_back({Event::Kind::Up, right, x, y});
}

void PaintingSession::PickTube(int column) {
  events_.push_back({Event::Kind::Down, false, MouseX(column), SwatchRowY});
  events_.push_back({Event::Kind::Up, false, MouseX(column), SwatchRowY});
}

void PaintingSession::TakeBack(int column) {
  events_.push_back({Event::Kind::Down, true, MouseX(column), SwatchRowY});
  events_.push_back({Event::Kind::Up, true, MouseX(column), SwatchRowY});
}

void PaintingSession::SetLevel(int column, int y) {
  events_.push_back({Event::Kind::Down, false, MouseX(column), y});
  events_.push_back({Event::Kind::Up, false, MouseX(column), y});
}

std::string PaintingSession::Script() const {
  std::string script;
  int marks = 0;
  for (const Event& e : events_) {
    const std::string button = e.right ? "right " : "left ";
    const std::string at = std::to_string(e.x) + " " + std::to_string(e.y) + "\n";
    switch (e.kind) {
      case Event::Kind::Down:
        script += "down " + button + at;
        break;
      case Event::Kind::Move:
        script += "move " + at;
        break;
      case Event::Kind::Up:
        script += "up " + button + at;
        break;
      case Event::Kind::SaveAs:
        // The choice is queued before the menu line, since the dialog takes it while the menu
        // command runs.
        script += "choose " + e.path + "\nmenu saveas\n";
        break;
      case Event::Kind::Save:
        script += "menu save\n";
        break;
      case Event::Kind::CancelledOpen:
        script += "answer no\nchoose cancel\nmenu open\n";
        break;
      case Event::Kind::Undo:
        script += "menu undo\n";
        break;
      case Event::Kind::Redo:
        script += "menu redo\n";
        break;
      case Event::Kind::Mark:
        // Marks count from 1 in recording order, as in Apply, so "echo 2" and marked(2) stand for
        // the same point of the session.
        script += "echo " + std::to_string(++marks) + "\n";
        break;
      case Event::Kind::Timer:
        script += "timer\n";
        break;
      case Event::Kind::Pause:
        // A pause carries its milliseconds in x. The script accepts 0 to 10000.
        script += "wait " + std::to_string(e.x) + "\n";
        break;
    }
  }
  return script;
}

void PaintingSession::Apply(WindowHarness& h, const std::function<void(int)>& marked) const {
  int marks = 0;
  for (const Event& e : events_) {
    switch (e.kind) {
      case Event::Kind::Down:
        e.right ? h.RightDown(e.x, e.y) : h.LeftDown(e.x, e.y);
        break;
      case Event::Kind::Move:
        h.Move(e.x, e.y);
        break;
      case Event::Kind::Up:
        e.right ? h.RightUp(e.x, e.y) : h.LeftUp(e.x, e.y);
        break;
      case Event::Kind::SaveAs:
        h.Host().QueueChoice(e.path);
        h.Menu(CM_FILESAVEAS);
        break;
      case Event::Kind::Save:
        h.Menu(CM_FILESAVE);
        break;
      case Event::Kind::CancelledOpen:
        h.Host().QueueAnswer(MessageBoxResult::No);
        h.Host().QueueChoice(std::nullopt);
        h.Menu(CM_FILEOPEN);
        break;
      case Event::Kind::Undo:
        h.Menu(CM_EDITUNDO);
        break;
      case Event::Kind::Redo:
        h.Menu(CM_EDITREDO);
        break;
      case Event::Kind::Timer:
        h.Timer();
        break;
      case Event::Kind::Pause:
        break;
      case Event::Kind::Mark:
        if (marked) marked(++marks);
        break;
    }
  }
}

namespace {

// Copies the rows `from` to `to` - 1 into one flat vector, which stays usable after the window is
// painted on or destroyed.
std::vector<std::uint32_t> Rows(WindowHarness& h, int from, int to) {
  const PixelArray& pixels = h.Pixels();
  std::vector<std::uint32_t> rows;
  for (int y = from; y < to; ++y) rows.insert(rows.end(), pixels.Row(y), pixels.Row(y) + pixels.Width());
  return rows;
}

}  // namespace

std::vector<std::uint32_t> StripPixels(WindowHarness& h) {
  return Rows(h, h.Window().Strip().Layout.StripTop, h.Pixels().Height());
}

std::vector<std::uint32_t> CanvasPixels(WindowHarness& h) { return Rows(h, 0, h.Window().Strip().Layout.StripTop); }

PictureState StateOf(const PictureDocument& picture, const PointRecorder& recorder) {
  return {SerializePicture(picture), CapturePending(recorder)};
}

PictureState StateOf(const RecoveredPicture& recovered) {
  return {SerializePicture(*recovered.Picture), recovered.Pending};
}

ScriptProcess::ScriptProcess(const std::filesystem::path& script) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of started programs; the copy made by adddup2 lacks the
  // flag, so the child keeps its standard output.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // argv points into this string, so it has to live until posix_spawn returns.
  const std::string path = script.string();
  // In the language of the texts the tests pin.
  char* argv[] = {const_cast<char*>(PELLUMA_CLI_PATH), const_cast<char*>("run-script"),
                  const_cast<char*>("--lang"),         const_cast<char*>("ja"),
                  const_cast<char*>(path.c_str()),     nullptr};
  const int spawned = ::posix_spawn(&pid_, PELLUMA_CLI_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The parent's write end is closed by now; left open, it would keep ReadLine from ever seeing
  // the end of the output.
  out_ = fds[0];
  if (spawned != 0) throw std::runtime_error("cannot start " PELLUMA_CLI_PATH);
}

// A test that leaves early must not leave a running or unreaped child. After a Wait the pid may
// belong to another process, so it is not signalled again.
ScriptProcess::~ScriptProcess() {
  if (!waited_) {
    Kill();
    Wait();
  }
  ::close(out_);
}

// Bytes read past a newline stay in pending_: after a read of "1\n2\n" the first call gives "1"
// and the next gives "2" without reading.
std::optional<std::string> ScriptProcess::ReadLine() {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // At the end of the output, or on a read error, text without a final newline is returned once
    // as a line; the exchange empties pending_, so the next call gives nullopt.
    if (n <= 0) {
      if (pending_.empty()) return std::nullopt;
      return std::exchange(pending_, {});
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

void ScriptProcess::Kill() { ::kill(pid_, SIGKILL); }

int ScriptProcess::Wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  waited_ = true;
  // A child ended by Kill gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProcessResult RunScriptProcess(const std::string& script) {
  {
    // The inner block closes the stream, so the whole script is on disk before the process starts.
    std::ofstream file("script.txt");
    file << script;
  }
  ScriptProcess process("script.txt");
  ProcessResult result;
  while (auto line = process.ReadLine()) result.out += *line + "\n";
  // Waiting comes after the output is drained, because a child blocked on a full pipe would never
  // exit.
  result.status = process.Wait();
  return result;
}

Bytes OneStrokeJournal(const PictureName& name) {
  Bytes journal;
  AppendJournalHeader(journal);
  AppendBeginFrame(journal, 0, name, 50, 50, 0);
  const StrokePaint paint{0, 1, 2, 3, 5};
  PictureDocument picture;
  PointRecorder recorder(paint);
  recorder.BeginStroke(picture, paint, true, 10, 10, false);
  recorder.AppendPoint(picture, 12, 12);
  recorder.CloseStroke(picture);
  // Only the recorder's pending points go into this frame; the local picture is not written.
  AppendStateFrame(journal, 1, 0, 50, CapturePending(recorder));
  return journal;
}

}  // namespace pelluma::test
