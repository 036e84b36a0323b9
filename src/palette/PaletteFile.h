// The palette file "palette.pen" (which one the program uses, the current directory's or the
// user's own, is app/PalettePlace.h's choice): 70 records of 7 bytes, slots 0 to 68 then
// (CurrentSlot, TubeCount, 255 x 5). No header.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/ReadOnlyFile.h"
#include "files/Status.h"
#include "palette/PaintSlot.h"

namespace pelluma {

inline constexpr const char* PaletteFileName = "palette.pen";
inline constexpr std::size_t PaletteFileSize = 490;

struct PaletteContents {
  SlotArray Slots{};
  std::uint8_t CurrentSlot = DefaultCurrentSlot;
  std::uint8_t TubeCount = DefaultTubeCount;
};

std::array<std::uint8_t, PaletteFileSize> EncodePalette(const PaletteContents& contents);

// A file of any other size, with a tube count outside 1 .. tubeLimit, or with a selected slot
// that is neither 0 nor 2 .. the tube count, would index past the slots: it reads as missing.
std::optional<PaletteContents> DecodePalette(const std::uint8_t* bytes, std::size_t size, int tubeLimit);

// The palette, or the reason it is taken as missing (no file, not a regular file, unreadable, or
// contents DecodePalette refuses). Never waits on a FIFO or a device.
// With FollowLinks::No a link by that name is refused.
Expected<PaletteContents> ReadPaletteFile(const std::filesystem::path& path, int tubeLimit,
                                          FollowLinks links = FollowLinks::Yes);

// Written through a temporary file renamed over the old one; with FollowLinks::No only over a
// regular file (or where there is none), never through a link.
Status WritePaletteFile(const std::filesystem::path& path, const PaletteContents& contents,
                        FollowLinks links = FollowLinks::Yes);

}  // namespace pelluma
