// Writes a part of the client's pixel array as PNG (through libpng, compressed) or binary PPM
// (P6), chosen by the extension.
#pragma once
#include <filesystem>

#include "files/Status.h"
#include "surface/PixelArray.h"

namespace pelluma {

// Rows 0 .. rows-1 of the array, replacing the file atomically. Fails with the reason when the
// file cannot be written or the extension is neither .png nor .ppm.
Status WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows);

}  // namespace pelluma
