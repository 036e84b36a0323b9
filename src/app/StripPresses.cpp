// The left button in the palette strip: choosing a paint, switching joined strokes, setting
// levels by press and by drag. Right of the last tube the strip is the canvas's bottom edge.
#include "app/ScribbleWindow.h"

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
  if (col > strip_.TubeCount) {
    CanvasLeftPress(x, std::int16_t(strip_.Layout.StripTop));
    return;
  }
  if (col == MixtureSlot || col >= 2) {
    stroke_.LeftPainting = false;
    strip_.Choose(HeldSurface(), col);
  } else if (col == WaterSlot) {
    stroke_.LeftPainting = false;
    strip_.SwitchJoinMode(HeldSurface());
  }
}

void ScribbleWindow::StripBarPress(int col, std::int16_t x, std::int16_t y) {
  stroke_.LeftPainting = false;
  if (col > strip_.TubeCount) {
    CanvasLeftPress(x, std::int16_t(strip_.Layout.StripTop));
    return;
  }
  if (col < 0) return;  // left of the window: no column there
  strip_.TakeLevelColumn(col);
  const auto level = std::uint8_t(LevelFromRow(col, y, strip_.Layout.LevelBase));
  const RgbBytes mixture = ColourOf(strip_.Slots[MixtureSlot]);
  if (col == MixtureSlot && mixture != strip_.MixtureBrushColour) strip_.MakeSlotObjects(MixtureSlot, mixture);
  strip_.ChangeLevel(HeldSurface(), col, level);
}

void ScribbleWindow::LevelDrag(int col, std::int16_t y) {
  // Outside the columns the drag goes on with the last column it crossed.
  if (col >= 0 && col <= strip_.TubeCount) strip_.TakeLevelColumn(col);
  const int column = strip_.LevelColumn;
  if (column > strip_.TubeCount) return;
  // As a byte, a drag far below the window wraps round.
  strip_.ChangeLevel(HeldSurface(), column, std::uint8_t(LevelFromRow(column, y, strip_.Layout.LevelBase)));
}

DrawingSurface& ScribbleWindow::HeldSurface() {
  if (!LiveSurface) LiveSurface = GetDC();
  return *LiveSurface;
}

}  // namespace pelluma
