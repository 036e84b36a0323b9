// PNG through libpng, compressed at zlib's quickest level.
#include "image/PngEncoder.h"

#include <png.h>

#include <string>

#include "files/FileReason.h"

namespace pelluma {
namespace {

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

}  // namespace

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
  if (!written) return Status::Failure(AsSentence("The PNG image cannot be made: " + sink.error));
  return std::move(sink.bytes);
}

}  // namespace pelluma
