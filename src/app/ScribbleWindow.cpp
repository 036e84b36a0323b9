// Construction, set-up, the message map, Quit and the destructor of the main window.
#include "app/ScribbleWindow.h"

#include <filesystem>
#include <iostream>

#include "palette/PaletteFile.h"
#include "resources/Resources.h"

namespace pelluma {

const std::array<MessageMapEntry<ScribbleWindow>, 11> ScribbleWindow::MessageMap = {{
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
    {MapKind::MenuCommand, CM_EXIT, &ScribbleWindow::CmExit},
    // WM_PAINT reaches Paint through the framework's default handling.
}};

bool ScribbleWindow::DispatchMapped(const Message& m) {
  return DispatchThroughMap<ScribbleWindow>(*this, MessageMap, m);
}

ScribbleWindow::ScribbleWindow(std::string caption) : FrameWindow(std::move(caption)) {
  Attr.menu = FileMenu;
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
  if (!Host().SetTimer(PaletteTimerId, 50)) {
    Host().MessageBox("必要なタイマ－が確保できないので終了します。", "タイマ－不足",
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    Host().DestroyWindow();
    return;
  }
  TimerRunning = true;
  StripDirty = true;
}

void ScribbleWindow::CmExit(const Message&) {
  if (CanClose()) Host().DestroyWindow();
}

ScribbleWindow::~ScribbleWindow() {
  WritePalette();
  if (TimerRunning && HasHost()) Host().KillTimer(PaletteTimerId);
}

void ScribbleWindow::ReadPalette() {
  auto contents = ReadPaletteFile(PaletteFileName, TubeLimit);
  // A palette file that is there but refused (damaged, a FIFO, unreadable) is said, not only skipped.
  if (!contents && std::filesystem::exists(std::filesystem::symlink_status(PaletteFileName)))
    std::cerr << "pelluma: the palette file " << PaletteFileName << " is not used: " << contents.Error() << '\n';
  if (contents) {
    Slots = contents->Slots;
    CurrentSlot = contents->CurrentSlot;
    TubeCount = contents->TubeCount;
  }
}

void ScribbleWindow::WritePalette() {
  if (const Status written = WritePaletteFile(PaletteFileName, {Slots, CurrentSlot, TubeCount}); !written.Ok())
    std::cerr << "pelluma: cannot write the palette file " << PaletteFileName << ": " << written.Error() << '\n';
}

}  // namespace pelluma
