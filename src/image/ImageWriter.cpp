// Image files out of the pixel array. Pixels are read row by row through Row(), since a row's
// pitch in the array may be wider than the image.
#include "image/ImageWriter.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "files/AtomicWrite.h"

namespace pelluma {
namespace {

// Packed 8-bit RGB, three bytes a pixel, rows one after the other.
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

// libpng reports errors through a jump: setjmp stays in this one plain function.
bool WritePngRows(png_structp png, png_infop info, const PixelArray& pixels, int rows, std::vector<std::uint8_t>& rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(pixels.Width()), png_uint_32(rows), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A painting is mostly runs of one colour, which zlib's quickest level already packs tight;
  // the higher levels cost several times the time for a few per cent (a film writes hundreds).
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const std::size_t stride = std::size_t(pixels.Width()) * 3;
  for (int y = 0; y < rows; ++y) png_write_row(png, rgb.data() + std::size_t(y) * stride);
  png_write_end(png, info);
  return true;
}

Expected<std::vector<std::uint8_t>> EncodePng(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> rgb = RgbRows(pixels, rows);
  struct Sink {
    std::vector<std::uint8_t> bytes;
    std::string error;
  } sink;
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, &sink,
      [](png_structp p, png_const_charp message) {
        static_cast<Sink*>(png_get_error_ptr(p))->error = message;
        png_longjmp(p, 1);
      },
      nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Status::Failure("The PNG image cannot be made: out of memory.");
  }
  png_set_write_fn(
      png, &sink,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto& bytes = static_cast<Sink*>(png_get_io_ptr(p))->bytes;
        bytes.insert(bytes.end(), data, data + size);
      },
      nullptr);
  const bool written = WritePngRows(png, info, pixels, rows, rgb);
  png_destroy_write_struct(&png, &info);
  if (!written) return Status::Failure("The PNG image cannot be made: " + sink.error + ".");
  return std::move(sink.bytes);
}

std::vector<std::uint8_t> EncodePpm(const PixelArray& pixels, int rows) {
  const std::string head = "P6\n" + std::to_string(pixels.Width()) + " " + std::to_string(rows) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  const auto body = RgbRows(pixels, rows);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

Status WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  rows = std::clamp(rows, 0, pixels.Height());
  if (ext == ".png") {
    const Expected<std::vector<std::uint8_t>> png = EncodePng(pixels, rows);
    if (!png) return png.AsStatus();
    return WriteFileAtomically(path, *png);
  }
  if (ext == ".ppm") return WriteFileAtomically(path, EncodePpm(pixels, rows));
  return Status::Failure("the image name must end in .png or .ppm");
}

}  // namespace pelluma
