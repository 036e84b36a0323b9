// Which part of the palette strip lies under the mouse, by the rules the presses are routed
// by, and what a right press in a column does with the mixture. The presses and the tooltips
// share these.
#pragma once
#include "palette/StripLayout.h"

namespace pelluma {

// Strip columns are hit this many pixels right of where they are drawn.
inline constexpr int ColumnHitShift = 5;
// The swatch row: the rows StripTop + 1 to StripTop + SwatchRowDepth (in painting positions,
// mouse y + 1); the bar area lies below.
inline constexpr int SwatchRowDepth = 25;

// The strip column under mouse x; the division truncates toward zero, so column 0 takes mouse
// x 0 to 34 (and the few pixels left of the window too).
constexpr int HitColumn(int mouseX) { return (mouseX - ColumnHitShift) / StripColumnWidth; }

enum class StripPart {
  None,           // the canvas
  MixtureSwatch,  // slot 0's swatch
  MixtureBar,     // slot 0's column below the swatch: the pure swatch and the brush-size bar
  WaterPanel,
  JoinedMark,  // the join indicator on the water panel, while joined strokes are on
  WaterLevel,  // the water's tube and level bar
  TubeSwatch,
  Tube,
  LevelBar,
  SizeBar,
  EmptyPlace,  // right of the last tube
};

struct StripHit {
  StripPart part = StripPart::None;
  int column = 0;
};

// The part under the mouse at client position (mouseX, mouseY).
StripHit HitStrip(const StripLayout& layout, int tubeCount, bool joinMode, int mouseX, int mouseY);

// What a right press in column `col` does with the mixture: a new tube, a tube replaced, or
// nothing (the take-back happens in every case).
enum class TubeStep { Add, Replace, Refuse };
TubeStep RightPressTubeStep(int col, int tubeCount, int tubeLimit);

}  // namespace pelluma
