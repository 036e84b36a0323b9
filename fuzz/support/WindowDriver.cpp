#include "support/WindowDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "app/ScribbleWindow.h"
#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "palette/PaletteFile.h"
#include "support/FreshReplay.h"
#include "version/ProgramVersion.h"

namespace pelluma::fuzz {
namespace {

constexpr int MostTubes = 32;
constexpr int MostRestarts = 4;
constexpr int StripRows = ClientHeight - CanvasRows;

// What the file dialogs are answered with: names new and old, one without extension, one with
// a damaged file, one in a folder that does not exist, and one differing only in case.
constexpr std::array<const char*, 6> DialogNames = {"a.qfo", "b.qfo", "c", "bad.qfo", "missing/d.qfo", "A.qfo"};

// With PELLUMA_FUZZ_TRACE set, every message goes to standard error as a run-script line, so
// that a finding can be replayed with `pelluma-cli run-script` and read by a person.
bool Tracing() {
  static const bool tracing = std::getenv("PELLUMA_FUZZ_TRACE") != nullptr;
  return tracing;
}
void Trace(const std::string& line) {
  if (Tracing()) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string MouseLine(std::uint16_t id, int x, int y) {
  const auto point = " " + std::to_string(x) + " " + std::to_string(y);
  switch (id) {
    case WM_LBUTTONDOWN:
      return "down left" + point;
    case WM_LBUTTONUP:
      return "up left" + point;
    case WM_RBUTTONDOWN:
      return "down right" + point;
    case WM_RBUTTONUP:
      return "up right" + point;
    default:
      return "move" + point;
  }
}

std::string CommandLine(const Message& m) {
  if (m.id != WM_COMMAND) return "# a close from the system menu";
  switch (m.wParam) {
    case CM_FILENEW:
      return "menu new";
    case CM_FILEOPEN:
      return "menu open";
    case CM_FILESAVE:
      return "menu save";
    case CM_FILESAVEAS:
      return "menu saveas";
    case CM_VIEWPLAY:
      return "menu play";
    case CM_EDITUNDO:
      return "menu undo";
    case CM_EDITREDO:
      return "menu redo";
    default:
      return "menu quit";
  }
}

std::vector<std::uint8_t> Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class WindowDriver::Host : public HeadlessHost {
 public:
  explicit Host(std::ostream& log) : HeadlessHost(ClientWidth, ClientHeight, log) {}

  // One host serves every window of the process in turn (its client area is erased for each
  // new window): that spares a large allocation per input. Answers come from `input`.
  static Host& ForInput(FuzzInput& input) {
    static std::ostringstream unused;
    static Host host(unused);
    host.input_ = &input;
    host.declineAll = false;
    return host;
  }

  // Once set, every question is answered "no" and every dialog cancelled.
  bool declineAll = false;
  // The answers given since the last call, as run-script lines (which come before the command).
  std::string TakeAnswers() { return std::exchange(answers_, {}); }

  MessageBoxResult MessageBox(std::string_view, std::string_view, MessageBoxStyle style) override {
    if (style.buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
    // Bit 0: Yes; else bit 1: Cancel (as Esc would answer); else No.
    const int byte = declineAll || input_->Empty() ? 0 : input_->Byte();
    if (byte & 1) {
      answers_ += "answer yes\n";
      return MessageBoxResult::Yes;
    }
    if (byte & 2) {
      answers_ += "answer cancel\n";
      return MessageBoxResult::Cancel;
    }
    answers_ += "answer no\n";
    return MessageBoxResult::No;
  }

  std::optional<std::string> RunFileDialog(FileDialogKind, std::string_view) override {
    const std::size_t pick =
        declineAll || input_->Empty() ? DialogNames.size() : input_->Byte() % (DialogNames.size() + 2);
    if (pick >= DialogNames.size()) {
      answers_ += "choose cancel\n";
      return std::nullopt;
    }
    answers_ += "choose " + std::string(DialogNames[pick]) + "\n";
    return DialogNames[pick];
  }

 private:
  FuzzInput* input_ = nullptr;
  std::string answers_;
};

enum class WindowDriver::Action {
  LeftDown,
  LeftUp,
  RightDown,
  RightUp,
  Move,
  Drag,
  Timer,
  Repaint,
  New,
  Open,
  Save,
  SaveAs,
  Quit,
  Close,
  Undo,
  Redo,
  Play
};

WindowDriver::WindowDriver(FuzzInput& input) : input_(input), host_(&Host::ForInput(input)) { Start(); }

WindowDriver::~WindowDriver() = default;

void WindowDriver::Start() {
  Require(!host_->Alive(), "the last input's window was closed");
  keys_ = 0;
  pending_ = false;
  exactBaseline_ = true;
  stripDrawn_ = false;
  Trace("# the window starts");
  auto window = std::make_unique<ScribbleWindow>(ProgramNameAndVersion);
  // Where the palette goes at exit, as start-up decided; a palette file here that it refused
  // must be left exactly as it is.
  palettePath_ = window->Strip().PalettePath;
  refusedHere_.reset();
  if (palettePath_ != PaletteFileName && std::filesystem::exists(PaletteFileName))
    refusedHere_ = Contents(PaletteFileName);
  host_->Create(std::move(window));
  if (!host_->Alive()) AfterClose();
}

bool WindowDriver::Step() {
  if (input_.Empty()) return false;
  if (!host_->Alive()) {
    if (restarts_ == MostRestarts) return false;
    ++restarts_;
    Start();  // with the palette the last window left
    return true;
  }
  using A = Action;
  // Mouse actions and timer ticks come more often than commands.
  static constexpr std::array<Action, 18> Actions = {
      A::LeftDown, A::LeftUp, A::RightDown, A::RightUp, A::Move,   A::Drag, A::Play,  A::Timer, A::Timer,
      A::Repaint,  A::New,    A::Open,      A::Save,    A::SaveAs, A::Quit, A::Close, A::Undo,  A::Redo};
  switch (Actions[input_.Byte() % Actions.size()]) {
    case A::LeftDown:
      Button(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, true);
      break;
    case A::LeftUp:
      Button(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, false);
      break;
    case A::RightDown:
      Button(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, true);
      break;
    case A::RightUp:
      Button(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false);
      break;
    case A::Move: {
      int x = 0, y = 0;
      ReadNextPoint(x, y);
      Mouse(WM_MOUSEMOVE, x, y);
      break;
    }
    case A::Drag:
      Drag();
      break;
    case A::Timer:
      Timer();
      break;
    case A::Repaint:
      CheckedRepaint();
      break;
    case A::New:
      FileCommand(CommandMessage(CM_FILENEW));
      break;
    case A::Open:
      FileCommand(CommandMessage(CM_FILEOPEN));
      break;
    case A::Save:
      FileCommand(CommandMessage(CM_FILESAVE));
      break;
    case A::SaveAs:
      FileCommand(CommandMessage(CM_FILESAVEAS));
      break;
    case A::Quit:
      FileCommand(CommandMessage(CM_EXIT));
      break;
    case A::Close:
      FileCommand(Message{WM_CLOSE, 0, 0});
      break;  // from the system menu
    case A::Undo:
      EditCommand(CM_EDITUNDO);
      break;
    case A::Redo:
      EditCommand(CM_EDITREDO);
      break;
    case A::Play:
      Play();
      break;
  }
  return true;
}

void WindowDriver::Finish() {
  if (!host_->Alive()) return;
  host_->declineAll = true;
  host_->Close();
  Trace(host_->TakeAnswers() + "# the end: a close from the system menu");
  Require(!host_->Alive(), "the window closes when every question is answered no");
  AfterClose();
}

// Three bytes: mostly the canvas, often the strip, sometimes far outside the client area.
void WindowDriver::ReadNextPoint(int& x, int& y) {
  const std::uint8_t where = input_.Byte();
  const int column = (where & 3) << 8 | input_.Byte();
  const std::uint8_t row = input_.Byte();
  switch (where >> 6) {
    case 0:
    case 1:
      x = column, y = (row * 2 + (where >> 2 & 1)) % CanvasRows;
      break;
    case 2:
      x = column, y = CanvasRows + row % StripRows;
      break;
    default:
      x = std::int8_t(column) * 64, y = std::int8_t(row) * 64;
      break;
  }
}

// Only what a desktop can deliver: a press of a button that is up, a release of one that is
// down, and positions outside the client area only while a button holds the mouse.
void WindowDriver::Mouse(std::uint16_t id, int x, int y) {
  if (id == WM_LBUTTONDOWN || id == WM_RBUTTONDOWN || (id == WM_MOUSEMOVE && keys_ == 0)) {
    x = std::clamp(x, 0, ClientWidth - 1);
    y = std::clamp(y, 0, ClientHeight - 1);
  }
  lastX_ = x, lastY_ = y;
  if (id != WM_MOUSEMOVE || keys_ != 0) {  // may record a point
    pending_ = true;
    // While the strip waits for its redraw, opaque paint skips its live steps (they show at
    // the next repaint): the canvas is then no longer the replay of what is recorded.
    if (!stripDrawn_) exactBaseline_ = false;
  }
  const int repaints = host_->Repaints();
  Trace(MouseLine(id, x, y));
  host_->Deliver(MouseMessage(id, x, y, keys_));
  AfterDelivery(repaints);
}

void WindowDriver::Button(std::uint16_t down, std::uint16_t up, std::uint16_t bit, bool press) {
  int x = 0, y = 0;
  ReadNextPoint(x, y);
  if (bool(keys_ & bit) == press) {
    Mouse(WM_MOUSEMOVE, x, y);
    return;
  }
  keys_ = press ? std::uint16_t(keys_ | bit) : std::uint16_t(keys_ & ~bit);
  // The message's key state is the one after the press or release.
  Mouse(press ? down : up, x, y);
}

// A run of short steps from the last point, as a hand drags.
void WindowDriver::Drag() {
  const int steps = 1 + input_.Byte() % 16;
  for (int i = 0; i < steps && host_->Alive(); ++i) {
    const int dx = input_.Signed() / 8, dy = input_.Signed() / 8;
    Mouse(WM_MOUSEMOVE, lastX_ + dx, lastY_ + dy);
  }
}

void WindowDriver::Timer() {
  if (!host_->TimerActive()) return;
  const int repaints = host_->Repaints();
  Trace("timer");
  host_->Deliver(TimerMessage(PaletteTimerId));
  AfterDelivery(repaints);
  if (host_->Repaints() == repaints) stripDrawn_ = true;
}

bool WindowDriver::Playing() { return static_cast<ScribbleWindow*>(host_->Window())->Playing(); }

// Play Painting: started, or, during a play, stopped, which shows the canvas as it was.
void WindowDriver::Play() {
  // One copy for the process, written over in place: a fresh client-sized array per play took
  // a large share of a short input's time.
  static std::optional<PixelArray> playStart;
  const bool stopping = Playing();
  if (!stopping) playStart = host_->ClientPixels();
  FileCommand(CommandMessage(CM_VIEWPLAY));
  if (stopping && host_->Alive())
    Require(SameRows(*playStart, host_->ClientPixels(), CanvasRows), "a stopped play shows the canvas as it was");
}

void WindowDriver::CheckedRepaint() {
  const int repaints = host_->Repaints();
  Trace("paint");
  // A play in progress shows part of the picture until the repaint stops it.
  if (!(exactBaseline_ && !pending_ && stripDrawn_) || Playing()) {
    host_->Repaint();
    AfterDelivery(repaints);
    return;
  }
  static std::optional<PixelArray> live;
  live = host_->ClientPixels();
  host_->Repaint();
  Require(SameRows(*live, host_->ClientPixels(), CanvasRows), "live painting equals the repaint's replay");
  AfterDelivery(repaints);
}

// An undo or redo that acts shows the picture as a save would store it, whatever the live
// painting left on the canvas before.
void WindowDriver::EditCommand(std::uint16_t command) {
  // The window's own button state, not the mouse's: a press of one button while the other
  // holds a stroke starts nothing, so that once the first is released no stroke is going on.
  const auto& w = *static_cast<const ScribbleWindow*>(host_->Window());
  const bool acts = !w.Stroke().LeftDown && !w.Stroke().RightDown && host_->CommandEnabled(command);
  host_->Deliver(CommandMessage(command));
  Trace(CommandLine(CommandMessage(command)));
  if (!acts || !host_->Alive()) return;
  const auto saved = PictureAsSaved(*w.Session().Picture, w.Session().Recorder);
  Require(SameRows(host_->ClientPixels(), FreshReplay(*saved), CanvasRows),
          "the canvas after an undo or redo equals a fresh replay of what a save would store");
  pending_ = w.Session().Recorder.PointCount() != 0;  // a repaint would leave out the buffer's strokes
  exactBaseline_ = true;
}

void WindowDriver::FileCommand(const Message& message) {
  const auto before = PictureFiles();
  const int repaints = host_->Repaints();
  host_->Deliver(message);
  Trace(host_->TakeAnswers() + CommandLine(message));
  const bool repainted = host_->Repaints() != repaints;
  std::vector<std::unique_ptr<PictureDocument>> written;
  for (const auto& [name, stamp] : PictureFiles()) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == stamp) continue;
    PictureReadResult read = ReadPicture(name);
    Require(read.Ok(), "every picture the window saves is accepted by the reader");
    written.push_back(std::move(*read));
  }
  // A save stores the point buffer; New and Open empty it before they repaint. Open leaves
  // the strip to be redrawn even when it opens nothing.
  if (!written.empty() || repainted) pending_ = false;
  const auto command = message.id == WM_COMMAND ? message.wParam : 0;
  if (command == CM_FILENEW || command == CM_FILEOPEN) stripDrawn_ = false;
  const bool save = command == CM_FILESAVE || command == CM_FILESAVEAS;
  if (save && host_->Alive() && !repainted && written.size() == 1 && keys_ == 0 && exactBaseline_)
    Require(SameRows(host_->ClientPixels(), FreshReplay(*written.front()), CanvasRows),
            "the canvas after a save equals a fresh replay of the file written");
  AfterDelivery(repaints);
}

void WindowDriver::AfterDelivery(int repaintsBefore) {
  if (!host_->Alive()) {
    AfterClose();
    return;
  }
  if (host_->Repaints() != repaintsBefore) {
    exactBaseline_ = !pending_;
    stripDrawn_ = false;
  }
}

void WindowDriver::AfterClose() {
  keys_ = 0;
  if (refusedHere_)
    Require(Contents(PaletteFileName) == *refusedHere_, "a palette file start-up refused is never written over");
  if (palettePath_.empty()) return;  // the user's own was refused too: nothing is written
  const std::vector<std::uint8_t> bytes = Contents(palettePath_);
  Require(bytes.size() == PaletteFileSize, "the window leaves a palette file of 490 bytes at exit");
  Require(DecodePalette(bytes.data(), bytes.size(), MostTubes).has_value(),
          "the palette left at exit is read back (TubeCount 1 to 32, a valid selection)");
}

// Every regular file of the work folder but the palette and hidden ones, with what changes
// when it is written or replaced.
std::map<std::string, WindowDriver::FileStamp> WindowDriver::PictureFiles() const {
  std::map<std::string, FileStamp> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(".", ignored)) {
    const std::string name = entry.path().filename().string();
    struct stat st {};
    if (name.starts_with('.') || name == PaletteFileName || ::stat(entry.path().c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    files[name] = {std::uintmax_t(st.st_size), std::uint64_t(st.st_ino),
                   std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
  }
  return files;
}

}  // namespace pelluma::fuzz
