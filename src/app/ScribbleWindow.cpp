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
  Attr.style = WS_CAPTION | WS_SYSMENU;  // no sizing frame, no minimise or maximise box
  Attr.x = 0;
  Attr.y = 0;
  Attr.width = WindowWidth;
  Attr.height = WindowHeight;
  CanvasWidth = std::int16_t(Attr.width);
  CanvasHeight = std::int16_t(Attr.height);
  // The disc table is built by the Discs member before this body runs.
  Slots = DefaultPalette;
  LeftDown = 0;
  RightDown = 0;
  BackgroundBrush = CreatePatternBrush(LoadPatternBitmap());  // the bitmap is released right after
  Picture = std::make_unique<PictureDocument>();
  ComputeLayout();
  Modified = 0;
  Untitled = 1;
  MixtureBrushColour = {220, 255, 255};
  CurrentSlot = DefaultCurrentSlot;
  TubeCount = DefaultTubeCount;
  ReadPalette();
  const PaintSlot& current = Slots[CurrentSlot];
  Recorder = PointRecorder(StrokePaint{current.Dilution, current.Red, current.Green, current.Blue, current.BrushSize});
  CopyPaint(Slots[MixtureSlot], Slots[TubeCount + 1]);
  CopyPaint(Slots[MixtureSlot], Slots[TubeLimit + 1]);
  Prev1 = Prev2 = Prev3 = StrokePoint{};
  Recorder.ClearBuffer();
}

std::string ScribbleWindow::GetClassName() const { return "ColorScribble"; }

void ScribbleWindow::GetWindowClass(WindowClass& wc) const {
  FrameWindow::GetWindowClass(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.windowColourBackground = true;
  wc.icon = IconGroup;
  wc.cursor = CursorGroup;
}

void ScribbleWindow::ComputeLayout() {
  CanvasWidth = std::int16_t(Attr.width);
  CanvasHeight = std::int16_t(Attr.height);
  StripTop = std::int16_t(CanvasHeight - 260);
  TubeTop = std::int16_t(StripTop + 27);
  TubeBottom = std::int16_t(StripTop + 47);
  LevelBase = std::int16_t(TubeBottom - 1);
  TubeLimit = std::int16_t((CanvasWidth - 10 - 6) / 30 - 1);
}

void ScribbleWindow::SetupWindow() {
  TimerRunning = 0;
  if (!Host().SetTimer(PaletteTimerId, 50)) {
    Host().MessageBox("必要なタイマ－が確保できないので終了します。", "タイマ－不足",
                      {MessageBoxIcon::Exclamation, MessageBoxButtons::Ok});
    Host().DestroyWindow();
    return;
  }
  TimerRunning = 1;
  StripDirty = 1;
}

void ScribbleWindow::CmExit(const Message&) {
  if (CanClose()) Host().DestroyWindow();
}

ScribbleWindow::~ScribbleWindow() {
  WritePalette();
  DeleteDrawingObjects();
  if (TimerRunning == 1 && HasHost()) Host().KillTimer(PaletteTimerId);
  Picture.reset();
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

void ScribbleWindow::DeleteDrawingObjects() {
  for (int i = 0; i <= TubeCount && i < SlotObjectCount; ++i) {
    SlotBrush[i].reset();
    SlotPen[i].reset();
    SlotOutlinePen[i].reset();
  }
  PaperPen.reset();
  PaperBrush.reset();
  BackgroundBrush.reset();
}

}  // namespace pelluma
