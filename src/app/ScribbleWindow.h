// The main window and owner of every piece of the paint box's state: layout, palette, drawing
// objects, stroke state, recording, the picture, the timer. Its handlers are spread over the
// files of this folder by role; the fields are public so that the painting, palette and
// document code and the tests can read them by their names.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "document/PictureDocument.h"
#include "document/PointRecorder.h"
#include "framework/FrameWindow.h"
#include "framework/MessageMap.h"
#include "painting/DiscTable.h"
#include "palette/PaintSlot.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

// A point of the stroke history; 9999 in a coordinate means there is no such point.
struct StrokePoint {
  std::int16_t x = NoPoint;
  std::int16_t y = NoPoint;
  static constexpr std::int16_t NoPoint = 9999;
  friend bool operator==(const StrokePoint&, const StrokePoint&) = default;
};

inline constexpr int WindowWidth = 1024;  // outer size the layout is computed from
inline constexpr int WindowHeight = 768;
inline constexpr int ClientWidth = 1024;  // the client area: the pixel array
inline constexpr int ClientHeight = 728;
inline constexpr int SlotObjectCount = 68;

class ScribbleWindow : public FrameWindow {
 public:
  explicit ScribbleWindow(std::string caption);
  ~ScribbleWindow() override;
  std::string GetClassName() const override;
  void GetWindowClass(WindowClass& wc) const override;
  void SetupWindow() override;
  void Paint(DrawingSurface& surface, const PaintInfo& info) override;
  bool CanClose() override;

  // Handlers of the message map.
  void EvLButtonDown(const Message& m);
  void EvLButtonUp(const Message& m);
  void EvMouseMove(const Message& m);
  void EvRButtonDown(const Message& m);
  void EvRButtonUp(const Message& m);
  void EvTimer(const Message& m);
  void CmFileNew(const Message& m);
  void CmFileOpen(const Message& m);
  void CmFileSave(const Message& m);
  void CmFileSaveAs(const Message& m);
  void CmExit(const Message& m);

  // Press and move routing ends in these: the strip's reactions (swatch row, bar area, right
  // press, level drag, full redraw) and the canvas's (stroke start, painting steps).
  void StripSwatchPress(int col, std::int16_t x, std::int16_t y);
  void StripBarPress(int col, std::int16_t x, std::int16_t y);
  void StripRightPress(int col, std::int16_t x, std::int16_t y);
  void LevelDrag(int col, std::int16_t x, std::int16_t y);
  void StripRedraw();
  void CanvasLeftPress(std::int16_t x, std::int16_t y);
  void CanvasRightPress(std::int16_t x, std::int16_t y);
  void RightButtonStep(std::int16_t x, std::int16_t y);
  void LeftButtonStep(std::int16_t x, std::int16_t y);
  // The release of the button that painted: end code, history cleared, surface and capture back.
  void EndStroke();
  // The recording operations on the current picture; a full picture is reported once.
  void BeginStroke(const PaintSlot& paint, bool fromLeft, std::int16_t x, std::int16_t y);
  void AppendPoint(std::int16_t x, std::int16_t y);
  void CloseStroke();
  void StoreBuffer();
  void ReportPictureFull(RecordOutcome outcome);
  std::uint8_t PictureFullReported = 0;
  // The file commands' steps: the question, the save dialog and the write with its preparation;
  // each gives whether it went through.
  bool AskToSave();
  bool SaveAs();
  bool WriteFile();
  // New and Open: the picture replaced, the buffer emptied, a repaint with erase requested.
  void ReplacePicture(std::unique_ptr<PictureDocument> picture);

  static const std::array<MessageMapEntry<ScribbleWindow>, 11> MessageMap;

  // Layout, from the width and height attributes (constructor and every repaint).
  std::int16_t CanvasWidth = 0;
  std::int16_t CanvasHeight = 0;
  std::int16_t StripTop = 0;
  std::int16_t TubeTop = 0;
  std::int16_t TubeBottom = 0;
  std::int16_t LevelBase = 0;
  std::int16_t TubeLimit = 0;
  void ComputeLayout();

  // Palette.
  SlotArray Slots{};
  std::uint8_t TubeCount = DefaultTubeCount;
  std::uint8_t ScratchIndex = DefaultTubeCount + 1;
  std::uint8_t CurrentSlot = DefaultCurrentSlot;
  std::uint8_t MarkedSlot = 0;
  std::uint8_t LevelColumn = 0;
  std::int16_t BarExtra = 0;
  RgbBytes PaperColour{};
  RgbBytes MixtureBrushColour{220, 255, 255};
  std::int16_t JoinMode = 0;
  std::int16_t UndoShown = 0;

  // Drawing objects; an empty optional is an object not created (or already deleted).
  std::optional<DrawingSurface> LiveSurface;
  std::optional<Brush> BackgroundBrush;
  std::optional<Brush> PaperBrush;
  std::optional<Pen> PaperPen;
  std::array<std::optional<Brush>, SlotObjectCount> SlotBrush{};
  std::array<std::optional<Pen>, SlotObjectCount> SlotPen{};
  std::array<std::optional<Pen>, SlotObjectCount> SlotOutlinePen{};

  // Stroke state.
  std::uint8_t LeftDown = 0;
  std::uint8_t RightDown = 0;
  std::uint8_t LeftPainting = 0;
  std::int16_t TubePlaced = 0;
  std::int16_t TubeRefused = 0;
  std::int16_t StrokeJoined = 0;
  StrokePoint Prev1, Prev2, Prev3;
  std::int16_t SegmentDx = 0;
  std::int16_t SegmentDy = 0;
  const DiscTable Discs;  // the DiscTable and its SmallDiscRows, built with the window
  // -- painting --
  // The live painter on the surface the press holds: a step with slot CurrentSlot's paint, and
  // one pixel mixed with any slot's.
  void PaintSegment(std::int16_t X, std::int16_t Y);
  void MixPixel(std::int16_t X, std::int16_t Y, std::uint8_t Slot);
  // What every stroke on the canvas begins with: StrokeJoined from JoinMode, the first dab,
  // the history and the start code.
  void StartCanvasStroke(std::uint8_t slot, bool fromLeft, std::int16_t x, std::int16_t y);
  // After a painting step: the history moves on and the point is recorded.
  void FinishPaintingStep(std::int16_t x, std::int16_t y);
  // -- end of painting state --

  // Recording: PointBuffer, PointCount, LoadedPaint, BufferFromLeft, Recording.
  PointRecorder Recorder;

  // Document.
  std::unique_ptr<PictureDocument> Picture;
  std::string FileName;
  std::string PreviousFileName;
  std::uint8_t Modified = 0;
  std::uint8_t Untitled = 1;

  // -- strip state (anything more the strip drawing and interaction keep) --
  // The strip drawn with the window's own pens and brushes, shared by the full redraw and the
  // presses. An object not made yet (a press before the first redraw) is stood in for by one
  // of the slot's colour.
  void MakeSlotObjects(int slot, RgbBytes colour);
  void DrawStripBackgroundOn(DrawingSurface& dc);
  void DrawStripColumns(DrawingSurface& dc);  // slot 0's column, then every tube's
  void DrawSlotSwatch(DrawingSurface& dc, int slot);
  void DrawWaterPanelOn(DrawingSurface& dc);
  void DrawPanelIndicators(DrawingSurface& dc);  // the undo and join indicators that are on
  void DrawSelectionMarkOn(DrawingSurface& dc, int slot);
  void RedrawMixture(DrawingSurface& dc);
  // Slot `slot`'s level becomes `level`, on screen too; the mixture follows the tubes and water.
  void ChangeLevel(int slot, std::uint8_t level);
  void PlaceTube(int col);  // the tube step of a right press in the strip
  void ReplaceTube(int slot);
  // The surface the press holds; strip presses always come with one.
  DrawingSurface& HeldSurface();
  // -- end of strip state --

  // Timer and strip.
  std::uint8_t TimerRunning = 0;
  std::int16_t StripDirty = 0;

 protected:
  bool DispatchMapped(const Message& m) override;

 private:
  void ReadPalette();
  void WritePalette();
  void DeleteDrawingObjects();
};

}  // namespace pelluma
