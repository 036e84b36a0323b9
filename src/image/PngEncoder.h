// The PNG encoding of the image writer: the desktop's through libpng (PngEncoder.cpp), the web
// page's with stored deflate blocks (src/web/StoredPngEncoder.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "files/Status.h"
#include "surface/PixelArray.h"

namespace pelluma {

// Packed 8-bit RGB of rows 0 .. rows-1, three bytes a pixel, rows one after the other.
std::vector<std::uint8_t> RgbRows(const PixelArray& pixels, int rows);

// Rows 0 .. rows-1 as an 8-bit RGB PNG file's bytes.
Expected<std::vector<std::uint8_t>> EncodePng(const PixelArray& pixels, int rows);

}  // namespace pelluma
