// CRC-32 (the polynomial of zlib and PNG, reflected), a byte at a time from a table built once.
#include <array>
#include <cstdint>

#include "zlib.h"

namespace {

std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  static const std::array<std::uint32_t, 256> table = MakeTable();
  if (!buf) return 0;
  std::uint32_t c = std::uint32_t(crc) ^ 0xFFFFFFFFu;
  for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
