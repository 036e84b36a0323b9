// The page's image files: PNG with its pixels in stored (uncompressed) deflate blocks, which
// needs no zlib, and binary PPM. The page compresses a PNG for download through the browser.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "files/AtomicWrite.h"
#include "image/ImageWriter.h"
#include "zlib.h"

namespace pelluma {
namespace {

// Most significant byte first, the order PNG uses for its numbers and zlib for its checksum.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length counts the data alone while the CRC covers type and data, so start is taken after the
// length is written.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Each row: filter byte 0, then red, green, blue of every pixel.
std::vector<std::uint8_t> FilteredRows(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> raw;
  raw.reserve(std::size_t(rows) * (std::size_t(pixels.Width()) * 3 + 1));
  for (int y = 0; y < rows; ++y) {
    raw.push_back(0);
    const PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = PixelArray::FromWord(row[x]);
      raw.insert(raw.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return raw;
}

// Wraps the bytes as a zlib stream: two header bytes, stored blocks, then the Adler-32 checksum of
// raw.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // The body runs once even for empty input, since the stream needs a final block.
  do {
    // A stored block's length has 16 bits, so 70000 bytes become a block of 65535 flagged 0 and a
    // last one of 4465 flagged 1.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    out.push_back(at + n == raw.size() ? 1 : 0);
    // The length, then its complement, both low byte first, unlike Put32.
    out.insert(out.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t((~n) >> 8)});
    out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32: reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of
  // the result; a single byte 5 gives a = 6 and b = 6.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

std::vector<std::uint8_t> EncodePng(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, std::uint32_t(pixels.Width()));
  Put32(header, std::uint32_t(rows));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
  // IHDR must come first and IEND, which has no data, last.
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", StoredZlib(FilteredRows(pixels, rows)));
  Chunk(out, "IEND", {});
  return out;
}

// A text header, then three bytes a pixel with no filter byte or padding between rows.
std::vector<std::uint8_t> EncodePpm(const PixelArray& pixels, int rows) {
  const std::string head = "P6\n" + std::to_string(pixels.Width()) + " " + std::to_string(rows) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = PixelArray::FromWord(row[x]);
      out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return out;
}

}  // namespace

Status WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // Both encoders read rows 0 to rows - 1, so a count outside the image is brought into 0 ..
  // Height() first.
  rows = std::clamp(rows, 0, pixels.Height());
  if (ext == ".png") return WriteFileAtomically(path, EncodePng(pixels, rows));
  if (ext == ".ppm") return WriteFileAtomically(path, EncodePpm(pixels, rows));
  return Status::Failure("the image name must end in .png or .ppm");
}

}  // namespace pelluma
