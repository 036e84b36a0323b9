// Construction, set-up, the message map, Quit and the destructor of the main window.
#include "app/ScribbleWindow.h"

#include <filesystem>
#include <iostream>
#include <utility>

#include "app/PalettePlace.h"
#include "app/Playback.h"
#include "files/FileNames.h"
#include "palette/PaletteFile.h"
#include "resources/Resources.h"
#include "resources/Texts.h"

namespace pelluma {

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
  // The disc table is built by the Discs member before this body runs.
  Slots = DefaultPalette;
  BackgroundBrush = CreatePatternBrush(LoadPatternBitmap());
  Picture = std::make_unique<PictureDocument>();
  ComputeLayout();
  ReadPalette();
  const PaintSlot& current = Slots[CurrentSlot];
  Recorder = PointRecorder(StrokePaint{current.Dilution, current.Red, current.Green, current.Blue, current.BrushSize});
  // The scratch slot after the last tube and the slot after TubeLimit start as the mixture.
  CopyPaint(Slots[MixtureSlot], Slots[TubeCount + 1]);
  CopyPaint(Slots[MixtureSlot], Slots[TubeLimit + 1]);
}

std::string ScribbleWindow::GetClassName() const { return "ColorScribble"; }

void ScribbleWindow::GetWindowClass(WindowClass& wc) const {
  FrameWindow::GetWindowClass(wc);
  wc.icon = IconGroup;
  wc.cursor = CursorGroup;
}

void ScribbleWindow::ComputeLayout() {
  Layout.CanvasWidth = Attr.width;
  Layout.CanvasHeight = Attr.height;
  Layout.StripTop = Layout.CanvasHeight - 260;
  Layout.TubeTop = Layout.StripTop + 27;
  Layout.TubeBottom = Layout.StripTop + 47;
  Layout.LevelBase = Layout.TubeBottom - 1;
  // The columns that fit in the width less 16 pixels, but the one after the last tube.
  TubeLimit = std::int16_t((Layout.CanvasWidth - 16) / StripColumnWidth - 1);
}

void ScribbleWindow::SetupWindow() {
  TimerRunning = false;
  UpdateTitle();
  if (!Host().SetTimer(PaletteTimerId, 50)) {
    Host().MessageBox(Text(TextId::TimerFailureText), Text(TextId::TimerFailureCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    Host().DestroyWindow();
    return;
  }
  TimerRunning = true;
  StripDirty = true;
}

void ScribbleWindow::TellPaletteNotice() {
  if (!PaletteNotice.empty())
    Host().MessageBox(std::exchange(PaletteNotice, {}), Text(TextId::PaletteNotUsedCaption),
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

void ScribbleWindow::CmExit(const Message&) {
  if (CanClose()) Host().DestroyWindow();
}

ScribbleWindow::~ScribbleWindow() {
  WritePalette();
  if (TimerRunning && HasHost()) Host().KillTimer(PaletteTimerId);
}

void ScribbleWindow::ReadPalette() {
  StartPalette start = ChooseStartPalette(TubeLimit);
  PalettePath = std::move(start.WritePath);
  PaletteLinks = start.Links;
  PaletteNotice = std::move(start.Notice);
  if (!PaletteNotice.empty()) std::cerr << "pelluma: " << PaletteNotice << '\n';
  if (start.Contents) {
    Slots = start.Contents->Slots;
    CurrentSlot = start.Contents->CurrentSlot;
    TubeCount = start.Contents->TubeCount;
  }
}

void ScribbleWindow::WritePalette() {
  if (PalettePath.empty()) return;  // the file there was refused at start-up: it stays as it was
  Status written = Status::Success();
  std::error_code ec;
  // The user's palette folder is made at the first end of the program.
  if (PalettePath.has_parent_path() && !std::filesystem::create_directories(PalettePath.parent_path(), ec) && ec)
    written =
        Status::Failure("Cannot make the folder " + PalettePath.parent_path().string() + ": " + ec.message() + ".");
  else
    written = WritePaletteFile(PalettePath, {Slots, CurrentSlot, TubeCount}, PaletteLinks);
  if (written.Ok()) return;
  std::cerr << "pelluma: " << AboutFile(PalettePath, "cannot write the palette file: " + written.Error()) << '\n';
  if (HasHost())
    Host().MessageBox(AboutFile(PalettePath, Text(TextId::PaletteNotSavedText, {written.Error()})),
                      Text(TextId::PaletteNotSavedCaption), {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
}

}  // namespace pelluma
