// Test support: a PNG file decoded by libpng's simplified reader into packed RGB, and the rows
// of a pixel array in the same form, to compare what a writer wrote with what it was given.
// Header-only; a test that uses it links PNG::PNG.
#pragma once
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "surface/PixelArray.h"

namespace pelluma::test {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::string error;
};

inline DecodedPng DecodePng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng d;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    d.error = image.message;
    return d;
  }
  image.format = PNG_FORMAT_RGB;
  d.width = int(image.width);
  d.height = int(image.height);
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) d.error = image.message;
  png_image_free(&image);
  return d;
}

// The first `rows` rows of the pixels as packed RGB, read pixel by pixel.
inline std::vector<std::uint8_t> ExpectedRgb(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = pixels.Get(x, y);
      rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  return rgb;
}

}  // namespace pelluma::test
