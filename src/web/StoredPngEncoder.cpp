// The web page's PNG encoding: the pixels in stored (uncompressed) deflate blocks, which needs no
// zlib; the page compresses the file through the browser before handing it to the user.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/PngEncoder.h"
#include "zlib.h"

namespace pelluma {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Each row: filter byte 0, then its packed RGB.
std::vector<std::uint8_t> FilteredRows(const PixelArray& pixels, int rows) {
  const std::vector<std::uint8_t> rgb = RgbRows(pixels, rows);
  const std::size_t stride = std::size_t(pixels.Width()) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve(std::size_t(rows) * (stride + 1));
  for (std::size_t y = 0; y < std::size_t(rows); ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + std::ptrdiff_t(y * stride), rgb.begin() + std::ptrdiff_t((y + 1) * stride));
  }
  return raw;
}

std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.insert(out.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t((~n) >> 8)});
    out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;  // Adler-32
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

Expected<std::vector<std::uint8_t>> EncodePng(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, std::uint32_t(pixels.Width()));
  Put32(header, std::uint32_t(rows));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", StoredZlib(FilteredRows(pixels, rows)));
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace pelluma
