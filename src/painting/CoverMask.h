// A mask of the pixels that opaque paint has reached, kept in a pixel array: an opaque write
// leaves a word with its top byte set, and the mask starts with every word of an area zero.
#pragma once
#include "surface/PixelArray.h"

namespace pelluma {

// Sets every word of rows top .. bottom - 1, columns left .. right - 1 to zero.
void ClearMaskArea(PixelArray& mask, const PixelArray::Rect& area);

// The smallest rectangle within `area` (inclusive, as Rect is) holding every word of the mask
// that no opaque write reached; empty when they all were.
PixelArray::Rect UnreachedWithin(const PixelArray& mask, const PixelArray::Rect& area);

}  // namespace pelluma
