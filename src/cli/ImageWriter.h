// Writes a part of the client's pixel array as PNG or binary PPM (P6), chosen by extension.
#pragma once
#include <filesystem>
#include <string>

#include "surface/PixelArray.h"

namespace pelluma {

// Rows 0 .. rows-1 of the array; false with a reason when the file cannot be written or the
// extension is neither .png nor .ppm.
bool WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows, std::string& error);

}  // namespace pelluma
