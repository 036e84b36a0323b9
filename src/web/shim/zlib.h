// The one part of zlib the page's core uses, the CRC-32 of the journal's frames, under zlib's
// own names so that the core compiles unchanged (Crc32.cpp computes it).
#pragma once
#include <cstddef>

using uInt = unsigned int;
using uLong = unsigned long;
using Bytef = unsigned char;
#define Z_NULL 0

uLong crc32(uLong crc, const Bytef* buf, uInt len);
