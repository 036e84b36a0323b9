// The left button in the palette strip: choosing a paint, switching joined strokes, setting
// levels by press and by drag.
#include "app/ScribbleWindow.h"
#include "palette/StripInk.h"

namespace pelluma {
namespace {

// Rows below LevelBase. At or above it a tube is emptied, while the mixture keeps a brush one
// pixel wide. The caller stores the value as a byte.
int LevelFromRow(int slot, int y, int levelBase) {
  if (y > levelBase) return y - levelBase;
  return slot == MixtureSlot ? 1 : 0;
}

}  // namespace

void ScribbleWindow::StripSwatchPress(int col, std::int16_t x) {
  if (col > TubeCount) {
    // Right of the last tube the strip is the canvas's bottom edge.
    CanvasLeftPress(x, std::int16_t(Layout.StripTop));
    return;
  }
  DrawingSurface& dc = HeldSurface();
  if (col == MixtureSlot || col >= 2) {
    LeftPainting = false;
    CurrentSlot = std::uint8_t(col);
    DrawSlotSwatch(dc, MarkedSlot);  // takes the old mark away
    DrawSelectionMarkOn(dc, CurrentSlot);
    MarkedSlot = CurrentSlot;
  } else if (col == WaterSlot) {
    LeftPainting = false;
    JoinMode = !JoinMode;
    DrawWaterPanelOn(dc);
    DrawPanelIndicators(dc);
  }
}

void ScribbleWindow::StripBarPress(int col, std::int16_t x, std::int16_t y) {
  LeftPainting = false;
  if (col > TubeCount) {
    CanvasLeftPress(x, std::int16_t(Layout.StripTop));
    return;
  }
  if (col < 0) return;  // left of the window: no column there
  LevelColumn = std::uint8_t(col);
  BarExtra = std::int16_t(BarExtraFor(col, Slots[col]));
  const auto level = std::uint8_t(LevelFromRow(col, y, Layout.LevelBase));
  if (col == MixtureSlot && ColourOf(Slots[MixtureSlot]) != MixtureBrushColour)
    MakeSlotObjects(MixtureSlot, ColourOf(Slots[MixtureSlot]));
  ChangeLevel(col, level);
}

void ScribbleWindow::LevelDrag(int col, std::int16_t y) {
  // Outside the columns the drag goes on with the last column it crossed.
  if (col >= 0 && col <= TubeCount) {
    LevelColumn = std::uint8_t(col);
    BarExtra = std::int16_t(BarExtraFor(col, Slots[col]));
  }
  if (LevelColumn > TubeCount) return;
  // As a byte, a drag far below the window wraps round.
  ChangeLevel(LevelColumn, std::uint8_t(LevelFromRow(LevelColumn, y, Layout.LevelBase)));
}

}  // namespace pelluma
