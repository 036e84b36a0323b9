// The palette strip: its layout, the paint slots with the tube count and the chosen paint, the
// level column a press or drag works on, the indicators, the pens and brushes the strip is drawn
// with, and the palette file the slots come from and go back to; with the operations on them.
// The window routes the presses here and hands in the surface they draw on.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/ReadOnlyFile.h"
#include "files/Status.h"
#include "journal/JournalFormat.h"
#include "palette/PaintSlot.h"
#include "palette/StripHit.h"
#include "palette/StripInk.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

inline constexpr int SlotObjectCount = 68;

// LevelColumn is the column a level press or drag set (0 to LastLevelColumn), or one of these,
// which leave mouse moves in the strip without effect until the next press on a level bar.
inline constexpr std::uint8_t LastLevelColumn = 99;
inline constexpr std::uint8_t LevelColumnPainting = 100;  // the button paints on the canvas
inline constexpr std::uint8_t LevelColumnPressed = 200;   // every press, before it is routed

class PaletteStrip {
 public:
  // The default palette; the layout follows with the first ComputeLayout.
  PaletteStrip();

  // Layout, from the window's width and height attributes (constructor and every repaint).
  // TubeLimit is the most tubes the strip has columns for.
  void ComputeLayout(int width, int height);
  StripLayout Layout;
  std::int16_t TubeLimit = 0;

  // The palette file: start-up reads it (or decides it is not used, and why, told once the
  // window is shown); the end writes it back, unless the file there was refused.
  void ReadPalette();
  Status WritePalette() const;
  bool WritesPalette() const { return !PalettePath.empty(); }
  std::filesystem::path PalettePath;
  FollowLinks PaletteLinks = FollowLinks::Yes;
  std::string PaletteNotice;

  SlotArray Slots{};
  std::uint8_t TubeCount = DefaultTubeCount;
  std::uint8_t ScratchIndex = DefaultTubeCount + 1;
  std::uint8_t CurrentSlot = DefaultCurrentSlot;
  std::uint8_t MarkedSlot = 0;
  std::uint8_t LevelColumn = 0;
  std::int16_t BarExtra = 0;
  RgbBytes PaperColour{};
  RgbBytes MixtureBrushColour{220, 255, 255};
  bool JoinMode = false;
  bool UndoShown = false;
  // Set when the strip must be redrawn whole; the timer's redraw clears it.
  bool StripDirty = false;

  // Drawing objects; an empty optional is an object not made yet.
  std::optional<Brush> BackgroundBrush;
  std::optional<Brush> PaperBrush;
  std::optional<Pen> PaperPen;
  std::array<std::optional<StripInk>, SlotObjectCount> SlotInk{};

  // The palette as the recovery journal keeps it, and a recovered one taken back (false, and
  // nothing changed, when its tubes do not fit this strip).
  JournalPalette PaletteNow() const;
  bool TakePalette(const JournalPalette& palette);
  // After New, Open and every repaint: the indicators off, and the strip redrawn whole at the
  // next timer tick.
  void ClearIndicators();
  // The mixture paints with the size its bar shows.
  void SizeMixtureBrush();

  // The strip drawn whole: background, every column, the selection mark. A recovered palette's
  // mixture column is drawn with the pens it had and the indicators that were on.
  void Redraw(DrawingSurface& dc, const std::optional<JournalPalette>& recovered);
  // The left press on a swatch of the mixture or a tube: that paint is chosen.
  void Choose(DrawingSurface& dc, int slot);
  // The left press on the water's panel: joined strokes on or off.
  void SwitchJoinMode(DrawingSurface& dc);
  // The level press or drag in column `col` from now on.
  void TakeLevelColumn(int col);
  // Slot `slot`'s level becomes `level`, on screen too; the mixture follows the tubes and water.
  void ChangeLevel(DrawingSurface& dc, int slot, std::uint8_t level);
  // The tube step of a right press in column `col`: the mixture becomes a new tube or replaces
  // one, or nothing changes; the columns are drawn again.
  TubeStep PlaceTube(DrawingSurface& dc, int col);
  // The indicators that are on and the selection mark, drawn again over the columns.
  void DrawMarks(DrawingSurface& dc);

  // The strip drawn with its own pens and brushes. An object not made yet (a press before the
  // first redraw) is stood in for by one of the slot's colour.
  StripInk InkFor(int slot) const;
  void MakeSlotObjects(int slot, RgbBytes colour);
  void DrawStripBackgroundOn(DrawingSurface& dc) const;
  void DrawStripColumns(DrawingSurface& dc);  // slot 0's column, then every tube's
  void DrawSlotSwatch(DrawingSurface& dc, int slot) const;
  void DrawWaterPanelOn(DrawingSurface& dc) const;
  void DrawPanelIndicators(DrawingSurface& dc) const;  // the undo and join indicators that are on
  void DrawSelectionMarkOn(DrawingSurface& dc, int slot) const;
  void RedrawMixture(DrawingSurface& dc) const;

  // The tooltip's text at mouse (x, y), empty on the canvas.
  std::string ToolTipAt(int x, int y) const;

 private:
  void ReplaceTube(int slot);
  Pen PaperPenOrNew() const;
  Brush PaperBrushOrNew() const;
};

}  // namespace pelluma
