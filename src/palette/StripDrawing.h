// The elements of the palette strip drawn on any surface: background, swatches, water panel
// and its indicators, tubes, level and size bars, the selection mark. Each draws one slot's
// element in that slot's column with the objects it is handed.
#pragma once
#include "palette/PaintSlot.h"
#include "palette/StripInk.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"

namespace pelluma {

// The whole strip, outlined with a plain black pen, filled with `background`.
void DrawStripBackground(DrawingSurface& dc, const StripLayout& layout, const Brush& background);

// The pixel swatches are thinned over: a point of the strip background left of slot 0's bar.
Colour ReadSwatchGround(const DrawingSurface& dc, const StripLayout& layout);
// 20 x 20 pixels of the paint as it looks over the ground, read afresh for each swatch.
void DrawSwatch(DrawingSurface& dc, const StripLayout& layout, int column, const PaintSlot& paint);
// Slot 0's 16 x 16 pixels of the mixture's own colour, below its swatch.
void DrawPureSwatch(DrawingSurface& dc, const StripLayout& layout, const PaintSlot& mixture);

// Slot 1 shows a panel instead of a swatch; the indicators sit on it, drawn in the water's ink.
void DrawWaterPanel(DrawingSurface& dc, const StripLayout& layout, const StripInk& water);
void DrawUndoIndicator(DrawingSurface& dc, const StripLayout& layout, const StripInk& water);
void DrawJoinIndicator(DrawingSurface& dc, const StripLayout& layout, const StripInk& water);

// A tube seen from the side: far cap, body, near cap, then the bottom line closed under the
// near cap and the body's right edge merged into the far cap.
void DrawTube(DrawingSurface& dc, const StripLayout& layout, int column, const StripInk& ink, const Pen& paperPen);

// The level bar hangs `level` rows down from LevelBase; `barExtra` widens it (BarExtraFor).
void DrawLevelBar(DrawingSurface& dc, const StripLayout& layout, int column, const StripInk& ink, int barExtra,
                  int level);
// The line where an opaque paint's bar would end.
void DrawLevelDivider(DrawingSurface& dc, const StripLayout& layout, int column, const StripInk& ink, int barExtra,
                      int level);
// Slot `slot`'s bar at its Level, with the divider for every slot but the mixture.
void DrawSlotLevel(DrawingSurface& dc, const StripLayout& layout, int slot, const PaintSlot& paint,
                   const StripInk& ink);
// Puts slot `slot`'s bar from `shownLevel` rows, as it is on screen, to its Level: the old rows
// go back to paper, then the bar is drawn. A tube's bar shares its top row with the tube's
// bottom line, so that row is left standing for tubes.
void ShowSlotLevel(DrawingSurface& dc, const StripLayout& layout, int slot, const PaintSlot& paint, const StripInk& ink,
                   int shownLevel, const Pen& paperPen, const Brush& paperBrush);
// The inside of the mixture's bar in the mixture's present colour, pixel by pixel: its brush
// keeps the colour it was made with until it is remade.
void PaintMixtureBarInside(DrawingSurface& dc, const StripLayout& layout, const PaintSlot& mixture);

// The brush-size bar in the first pixels of the next column: five pixels wide for opaque
// paint, three for watery paint, BrushSize rows down from LevelBase.
void DrawSizeBar(DrawingSurface& dc, const StripLayout& layout, int column, const StripInk& ink,
                 const PaintSlot& paint);

// A frame five pixels thick in the outline colour around three by three of the slot's colour.
void DrawSelectionMark(DrawingSurface& dc, const StripLayout& layout, int column, const StripInk& ink);

// Slot 0's column: level bar, swatch, pure swatch.
void DrawMixtureColumn(DrawingSurface& dc, const StripLayout& layout, const PaintSlot& mixture, const StripInk& ink);
// The column of slot `slot` >= 1: tube, water panel or swatch, level bar and divider, and for
// tubes the size bar.
void DrawTubeColumn(DrawingSurface& dc, const StripLayout& layout, int slot, const PaintSlot& paint,
                    const StripInk& ink, const Pen& paperPen);

}  // namespace pelluma
