// Construction, set-up, the message map, Quit and the destructor of the main window.
#include "app/ScribbleWindow.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "app/Playback.h"
#include "files/FileNames.h"
#include "painting/LivePainting.h"
#include "resources/Resources.h"
#include "resources/Texts.h"

namespace pelluma {

// Routes the main window's messages to its handlers and carries the window from construction to
// its end. A message is first offered to the play in progress, then looked up in the map, and a
// handled one refreshes the title. The constructor prepares the strip and the recorder without
// calling the host; what needs the host, such as the timer and the message boxes, waits for
// SetupWindow. The palette is read once at construction and written back by the destructor, which
// may run with no host left, so host calls there are guarded by HasHost.
const std::array<MessageMapEntry<ScribbleWindow>, 19> ScribbleWindow::MessageMap = {{
    {MapKind::WindowMessage, WM_LBUTTONDOWN, &ScribbleWindow::EvLButtonDown},
    {MapKind::WindowMessage, WM_LBUTTONUP, &ScribbleWindow::EvLButtonUp},
    {MapKind::WindowMessage, WM_MOUSEMOVE, &ScribbleWindow::EvMouseMove},
    {MapKind::WindowMessage, WM_RBUTTONDOWN, &ScribbleWindow::EvRButtonDown},
    {MapKind::WindowMessage, WM_RBUTTONUP, &ScribbleWindow::EvRButtonUp},
    {MapKind::WindowMessage, WM_TIMER, &ScribbleWindow::EvTimer},
    {MapKind::MenuCommand, CM_FILENEW, &ScribbleWindow::CmFileNew},
    {MapKind::MenuCommand, CM_FILEOPEN, &ScribbleWindow::CmFileOpen},
    {MapKind::MenuCommand, CM_FILESAVE, &ScribbleWindow::CmFileSave},
    {MapKind::MenuCommand, CM_FILESAVEAS, &ScribbleWindow::CmFileSaveAs},
    {MapKind::MenuCommand, CM_FILEEXPORT, &ScribbleWindow::CmFileExport},
    {MapKind::MenuCommand, CM_FILEEXPORTFILM, &ScribbleWindow::CmFileExportFilm},
    {MapKind::MenuCommand, CM_EXIT, &ScribbleWindow::CmExit},
    {MapKind::MenuCommand, CM_EDITUNDO, &ScribbleWindow::CmEditUndo},
    {MapKind::MenuCommand, CM_EDITREDO, &ScribbleWindow::CmEditRedo},
    {MapKind::MenuCommand, CM_VIEWPLAY, &ScribbleWindow::CmViewPlay},
    {MapKind::MenuCommand, CM_PLAYPACE5, &ScribbleWindow::CmPlayPace},
    {MapKind::MenuCommand, CM_PLAYPACE10, &ScribbleWindow::CmPlayPace},
    {MapKind::MenuCommand, CM_PLAYPACE30, &ScribbleWindow::CmPlayPace},
    // WM_PAINT reaches Paint through the framework's default handling.
}};

bool ScribbleWindow::DispatchMapped(const Message& m) {
  // The order matters: when EndsPlay returns true the map is not searched, so a press or command
  // that only stops the play has no further effect, yet still counts as handled.
  const bool handled = EndsPlay(m) || DispatchThroughMap<ScribbleWindow>(*this, MessageMap, m);
  // A handler that ends the window may leave it without a host to show a title on.
  if (handled && HasHost()) UpdateTitle();
  return handled;
}

ScribbleWindow::ScribbleWindow(std::string caption) : FrameWindow(std::move(caption)) {
  Attr.menu = FileMenu;
  Attr.accelerators = AcceleratorTable;
  Attr.width = WindowWidth;
  Attr.height = WindowHeight;
  // The disc table is built by its member before this body runs.
  strip_.BackgroundBrush = CreatePatternBrush(LoadPatternBitmap());
  strip_.ComputeLayout(Attr.width, Attr.height);
  strip_.ReadPalette();
  // Needs the palette already read, since the recorder starts loaded with the current slot's
  // paint.
  session_.Recorder = PointRecorder(StrokePaintOf(strip_.Slots[strip_.CurrentSlot]));
  // The scratch slot after the last tube and the slot after TubeLimit start as the mixture.
  CopyPaint(strip_.Slots[MixtureSlot], strip_.Slots[strip_.TubeCount + 1]);
  // With 5 tubes the copy above fills slot 6, while this one fills the slot after the limit
  // whatever the count; with TubeCount at TubeLimit both write the same slot. Slots must therefore
  // hold at least TubeLimit + 2 entries.
  CopyPaint(strip_.Slots[MixtureSlot], strip_.Slots[strip_.TubeLimit + 1]);
}

std::string ScribbleWindow::GetClassName() const { return "ColorScribble"; }

void ScribbleWindow::GetWindowClass(WindowClass& wc) const {
  FrameWindow::GetWindowClass(wc);
  wc.icon = IconGroup;
  wc.cursor = CursorGroup;
}

void ScribbleWindow::SetupWindow() {
  // Stays false when the timer is refused, so the destructor does not kill a timer that was never
  // granted.
  timerRunning_ = false;
  UpdateTitle();
  if (!Host().SetTimer(PaletteTimerId, 50)) {
    Host().MessageBox(Text(TextId::TimerFailureText), Text(TextId::TimerFailureCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    Host().DestroyWindow();
    return;
  }
  timerRunning_ = true;
  strip_.StripDirty = true;
}

void ScribbleWindow::TellPaletteNotice() {
  // The exchange empties the notice before the box opens, so a second call finds nothing to tell.
  if (!strip_.PaletteNotice.empty())
    Host().MessageBox(std::exchange(strip_.PaletteNotice, {}), Text(TextId::PaletteNotUsedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

void ScribbleWindow::CmExit(const Message&) {
  if (CanClose()) Host().DestroyWindow();
}

ScribbleWindow::~ScribbleWindow() {
  // Runs in the destructor's body, while the strip and its palette are still alive.
  WritePalette();
  if (timerRunning_ && HasHost()) Host().KillTimer(PaletteTimerId);
}

void ScribbleWindow::WritePalette() {
  if (!strip_.WritesPalette()) return;  // the file there was refused at start-up: it stays as it was
  const Status written = strip_.WritePalette();
  if (written.Ok()) return;
  const std::filesystem::path& path = strip_.PalettePath;
  // Written to the error stream whether or not there is a host, so a failure during destruction
  // still leaves a trace; the box follows only when a host can show it.
  std::cerr << "pelluma: " << AboutFile(path, "cannot write the palette file: " + written.Error()) << '\n';
  if (HasHost())
    Host().MessageBox(AboutFile(path, Text(TextId::PaletteNotSavedText, {written.Error()})),
                      Text(TextId::PaletteNotSavedCaption), {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

}  // namespace pelluma
