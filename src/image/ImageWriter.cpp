// Image files out of the pixel array. Pixels are read row by row through Row(), since a row's
// pitch in the array may be wider than the image.
#include "image/ImageWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "files/AtomicWrite.h"
#include "image/PngEncoder.h"

namespace pelluma {

// The row count must lie in 0 .. Height(), which WriteImage ensures by clamping; a negative one
// would turn into a huge size in the reserve.
std::vector<std::uint8_t> RgbRows(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(rows) * std::size_t(pixels.Width()) * 3);
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = PixelArray::FromWord(row[x]);
      out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return out;
}

namespace {

std::vector<std::uint8_t> EncodePpm(const PixelArray& pixels, int rows) {
  // For 640 by 480 pixels the header reads 640 480 and 255 on its lines after P6, and 921600 body
  // bytes follow.
  const std::string head = "P6\n" + std::to_string(pixels.Width()) + " " + std::to_string(rows) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  const auto body = RgbRows(pixels, rows);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

Status WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows) {
  std::string ext = path.extension().string();
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char may hold. Names ending in .PNG are thus accepted too.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  rows = std::clamp(rows, 0, pixels.Height());
  if (ext == ".png") {
    // Encoding ends before the file is touched, so a failure here leaves an existing image as it
    // was.
    const Expected<std::vector<std::uint8_t>> png = EncodePng(pixels, rows);
    if (!png.Ok()) return png.AsStatus();
    return WriteFileAtomically(path, *png);
  }
  if (ext == ".ppm") return WriteFileAtomically(path, EncodePpm(pixels, rows));
  return Status::Failure("The image name must end in .png or .ppm.");
}

}  // namespace pelluma
