/*
 * Encodes the top rows of a pixel array as a complete PNG or PPM in memory, then hands the bytes
 * to the file writer in one call. Both encoders take their samples from the same row packer; PNG
 * adds the zlib stream, chunk framing and checksums, all made here.
 */
#include "cli/ImageWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "document/FileBytes.h"

namespace pelluma {
namespace {

std::vector<std::uint8_t> RgbRows(const PixelArray& pixels, int rows, bool filterBytes) {
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(rows) * (pixels.Width() * 3 + 1));
  for (int y = 0; y < rows; ++y) {
    if (filterBytes) out.push_back(0);  // PNG filter type 0 (none) for each row
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = pixels.Get(x, y);
      out.push_back(RedOf(c));
      out.push_back(GreenOf(c));
      out.push_back(BlueOf(c));
    }
  }
  return out;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and again on return lets an earlier result be passed back as `crc` to
  // continue over more data.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  PutBigEndian(out, std::uint32_t(body.size()));
  // Taken after the length is written, because a PNG chunk's CRC covers the type and body but not
  // the length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: exact, simple, no dependency.
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t pos = 0;
  // The body runs once even for empty data, since the stream needs a final block. A stored block's
  // length has 16 bits: 70000 bytes become blocks of 65535 and 4465, and only the second is marked
  // last.
  do {
    const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
    const bool last = pos + n == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back(std::uint8_t(n));
    out.push_back(std::uint8_t(n >> 8));
    // The length is repeated as its one's complement, low byte first like the length itself; a
    // decoder rejects the block if the two disagree.
    out.push_back(std::uint8_t(~n));
    out.push_back(std::uint8_t(~n >> 8));
    out.insert(out.end(), data.begin() + std::ptrdiff_t(pos), data.begin() + std::ptrdiff_t(pos + n));
    pos += n;
  } while (pos < data.size());
  // Adler-32 over the uncompressed bytes, not the blocks. It is stored big-endian, unlike the
  // block lengths.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

std::vector<std::uint8_t> EncodePng(const PixelArray& pixels, int rows) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, std::uint32_t(pixels.Width()));
  PutBigEndian(header, std::uint32_t(rows));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", ZlibStored(RgbRows(pixels, rows, true)));
  PutChunk(out, "IEND", {});
  return out;
}

std::vector<std::uint8_t> EncodePpm(const PixelArray& pixels, int rows) {
  const std::string head = "P6\n" + std::to_string(pixels.Width()) + " " + std::to_string(rows) + "\n255\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  const auto body = RgbRows(pixels, rows, false);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

bool WriteImage(const std::filesystem::path& path, const PixelArray& pixels, int rows, std::string& error) {
  std::string ext = path.extension().string();
  // Going through unsigned char matters: tolower is undefined for a negative char other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // The encoders use `rows` unchecked for both the header and the loop, so it is bounded first: -5
  // becomes 0, and a count above the height becomes the height.
  rows = std::clamp(rows, 0, pixels.Height());
  std::vector<std::uint8_t> bytes;
  if (ext == ".png")
    bytes = EncodePng(pixels, rows);
  else if (ext == ".ppm")
    bytes = EncodePpm(pixels, rows);
  else {
    error = "the image name must end in .png or .ppm";
    return false;
  }
  // An empty string from the writer means success, so `error` is also overwritten, with nothing,
  // when the write works.
  error = WriteFileAtomically(path, bytes);
  return error.empty();
}

}  // namespace pelluma
