/*
 * Draws the strip from small helpers that select their own pen and brush before drawing, so no
 * function relies on what was selected earlier. Positions are offsets from the slot's column and
 * the layout's rows, chosen so that neighbouring elements stay clear of each other. Order matters
 * where they do overlap: the background comes before the swatches, which read a pixel of it, and a
 * tube comes before its level bar.
 */
#include "palette/StripDrawing.h"

namespace pelluma {
namespace {

// The right and bottom edges are excluded, so the outline's last column is right - 1 and its last
// row bottom - 1.
void Box(DrawingSurface& dc, const Pen& pen, const Brush& brush, int left, int top, int right, int bottom) {
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  dc.Rectangle(left, top, right, bottom);
}

void Oval(DrawingSurface& dc, const StripInk& ink, int left, int top, int right, int bottom) {
  dc.SelectObject(ink.outline);
  dc.SelectObject(ink.brush);
  dc.Ellipse(left, top, right, bottom);
}

void Line(DrawingSurface& dc, const Pen& pen, int x0, int y0, int x1, int y1) {
  dc.SelectObject(pen);
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void PixelSquare(DrawingSurface& dc, int left, int top, int size, RgbBytes c) {
  const Colour colour = PaletteRgb(c.Red, c.Green, c.Blue);
  for (int y = top; y < top + size; ++y)
    for (int x = left; x < left + size; ++x) dc.SetPixel(x, y, colour);
}

}  // namespace

// The box is measured by the outer window size, so in the main window its bottom edge lies below
// the 728 client rows.
void DrawStripBackground(DrawingSurface& dc, const StripLayout& l, const Brush& background) {
  Box(dc, Pen{}, background, 0, l.StripTop, l.CanvasWidth - 1, l.CanvasHeight - 1);
}

// x 4 is left of the mixture's bar and swatches, which start at x 7 or further right, so drawing
// them leaves this pixel alone.
Colour ReadSwatchGround(const DrawingSurface& dc, const StripLayout& l) { return dc.GetPixel(4, l.LevelBase - 3); }

void DrawSwatch(DrawingSurface& dc, const StripLayout& l, int column, const PaintSlot& paint) {
  PixelSquare(dc, ColumnLeft(column) + 10, l.StripTop + 5, 20, ThinnedColour(paint, ReadSwatchGround(dc, l)));
}

void DrawPureSwatch(DrawingSurface& dc, const StripLayout& l, const PaintSlot& mixture) {
  PixelSquare(dc, 12, l.StripTop + 26, 16, ColourOf(mixture));
}

// The x values are fixed because the water is always column 1. Inside its outline the panel is 20
// x 20 pixels, just where a tube has its swatch.
void DrawWaterPanel(DrawingSurface& dc, const StripLayout& l, const StripInk& water) {
  Box(dc, water.outline, water.brush, 39, l.StripTop + 4, 61, l.StripTop + 26);
}

// Two nested boxes make a frame two pixels thick. The inner one fills the middle, where the join
// indicator sits, so this must be drawn before that indicator if both are to show.
void DrawUndoIndicator(DrawingSurface& dc, const StripLayout& l, const StripInk& water) {
  Box(dc, water.outline, water.brush, 43, l.StripTop + 8, 56, l.StripTop + 21);
  Box(dc, water.outline, water.brush, 44, l.StripTop + 9, 55, l.StripTop + 20);
}

// HitStrip tests the mouse against the same JoinMarkBox, so moving the mark moves its hit area
// too.
void DrawJoinIndicator(DrawingSurface& dc, const StripLayout& l, const StripInk& water) {
  using M = JoinMarkBox;
  Box(dc, water.outline, water.brush, M::Left, l.StripTop + M::Top, M::Right, l.StripTop + M::Bottom);
  Box(dc, water.outline, water.brush, M::Left + 1, l.StripTop + M::Top + 1, M::Right - 1, l.StripTop + M::Bottom - 1);
}

// Drawn from far to near: the body hides the left part of the far cap, and the near cap then
// covers the body's left edge.
void DrawTube(DrawingSurface& dc, const StripLayout& l, int column, const StripInk& ink, const Pen& paperPen) {
  const int x0 = ColumnLeft(column);
  Oval(dc, ink, x0 + 25, l.TubeTop, x0 + 35, l.TubeBottom);
  Box(dc, ink.outline, ink.brush, x0 + 12, l.TubeTop, x0 + 30, l.TubeBottom);
  Oval(dc, ink, x0 + 7, l.TubeTop, x0 + 17, l.TubeBottom);
  Line(dc, ink.outline, x0 + 7, l.LevelBase, x0 + 12, l.LevelBase);
  Line(dc, paperPen, x0 + 12, l.TubeBottom, x0 + 13, l.TubeBottom);
  Line(dc, ink.pen, x0 + 29, l.TubeTop + 1, x0 + 29, l.TubeBottom - 2);
}

// An opaque paint's bar covers x0 + 7 to x0 + 24, 18 pixels; barExtra adds to the right.
void DrawLevelBar(DrawingSurface& dc, const StripLayout& l, int column, const StripInk& ink, int barExtra, int level) {
  const int x0 = ColumnLeft(column);
  Box(dc, ink.outline, ink.brush, x0 + 7, l.LevelBase, x0 + 25 + barExtra, l.LevelBase + level);
}

void DrawLevelDivider(DrawingSurface& dc, const StripLayout& l, int column, const StripInk& ink, int barExtra,
                      int level) {
  // Leaves 18 pixels of bar from the divider rightwards, whatever barExtra is; at 0 the divider
  // falls on the bar's own left edge.
  const int x = ColumnLeft(column) + 7 + barExtra;
  Line(dc, ink.outline, x, l.LevelBase, x, l.LevelBase + level);
}

void DrawSlotLevel(DrawingSurface& dc, const StripLayout& l, int slot, const PaintSlot& paint, const StripInk& ink) {
  const int extra = BarExtraFor(slot, paint);
  DrawLevelBar(dc, l, slot, ink, extra, paint.Level);
  if (slot != MixtureSlot) DrawLevelDivider(dc, l, slot, ink, extra, paint.Level);
}

void ShowSlotLevel(DrawingSurface& dc, const StripLayout& l, int slot, const PaintSlot& paint, const StripInk& ink,
                   int shownLevel, const Pen& paperPen, const Brush& paperBrush) {
  const int x0 = ColumnLeft(slot);
  // Tubes start one row lower, so a tube shown at level 0 or 1 has nothing to erase and the box is
  // skipped.
  const int firstRow = slot == MixtureSlot ? l.LevelBase : l.LevelBase + 1;
  // The widest bar (BarExtra 4) ends at x0 + 28; the size bar begins at x0 + 30.
  if (l.LevelBase + shownLevel > firstRow)
    Box(dc, paperPen, paperBrush, x0 + 7, firstRow, x0 + 29, l.LevelBase + shownLevel);
  DrawSlotLevel(dc, l, slot, paint, ink);
}

void PaintMixtureBarInside(DrawingSurface& dc, const StripLayout& l, const PaintSlot& mixture) {
  // The outline takes the first and last row, so a bar needs at least 3 rows to have an inside; at
  // Level 3 just one row is painted.
  if (mixture.Level <= 2) return;
  const Colour colour = PaletteRgb(mixture.Red, mixture.Green, mixture.Blue);
  for (int y = l.LevelBase + 1; y <= l.LevelBase + mixture.Level - 2; ++y)
    for (int x = 8; x <= 27; ++x) dc.SetPixel(x, y, colour);
}

void DrawSizeBar(DrawingSurface& dc, const StripLayout& l, int column, const StripInk& ink, const PaintSlot& paint) {
  const int x0 = ColumnLeft(column);
  // Even the wider bar ends at x0 + 34, short of the next column's tube and level bar, which begin
  // at x0 + 37.
  const int width = paint.Dilution == 0 ? 5 : 3;
  Box(dc, ink.outline, ink.brush, x0 + 30, l.LevelBase, x0 + 30 + width, l.LevelBase + paint.BrushSize);
}

void DrawSelectionMark(DrawingSurface& dc, const StripLayout& l, int column, const StripInk& ink) {
  const int x0 = ColumnLeft(column);
  // Each box is one pixel smaller on every side, from 13 x 13 down to 5 x 5. The whole mark lies
  // within the swatch, so DrawSwatch paints it out again.
  for (int j = 0; j <= 4; ++j)
    Box(dc, ink.outline, ink.brush, x0 + 13 + j, l.StripTop + 8 + j, x0 + 26 - j, l.StripTop + 21 - j);
}

void DrawMixtureColumn(DrawingSurface& dc, const StripLayout& l, const PaintSlot& mixture, const StripInk& ink) {
  DrawSlotLevel(dc, l, MixtureSlot, mixture, ink);
  DrawSwatch(dc, l, MixtureSlot, mixture);
  DrawPureSwatch(dc, l, mixture);
}

void DrawTubeColumn(DrawingSurface& dc, const StripLayout& l, int slot, const PaintSlot& paint, const StripInk& ink,
                    const Pen& paperPen) {
  DrawTube(dc, l, slot, ink, paperPen);
  if (slot == WaterSlot)
    DrawWaterPanel(dc, l, ink);
  else
    DrawSwatch(dc, l, slot, paint);
  // Must follow DrawTube, whose bottom row is also the bar's top row.
  DrawSlotLevel(dc, l, slot, paint, ink);
  if (slot != WaterSlot) DrawSizeBar(dc, l, slot, ink, paint);
}

}  // namespace pelluma
