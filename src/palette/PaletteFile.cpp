/*
 * Turns the palette into its fixed run of bytes and back, and ties that to reading and writing the
 * file. EncodePalette and DecodePalette must agree on the order of the bytes, or palettes already
 * saved would load with their fields mixed up.
 */
#include "palette/PaletteFile.h"

#include <vector>

#include "files/AtomicWrite.h"
#include "files/ReadOnlyFile.h"

namespace pelluma {

std::array<std::uint8_t, PaletteFileSize> EncodePalette(const PaletteContents& c) {
  std::array<std::uint8_t, PaletteFileSize> out{};
  std::size_t i = 0;
  for (const PaintSlot& s : c.Slots)
    for (std::uint8_t b : {s.Dilution, s.Red, s.Green, s.Blue, s.BrushSize, s.DrawnLevel, s.Level}) out[i++] = b;
  // The slots fill bytes 0 to 482, so these two land at 483 and 484, where DecodePalette looks for
  // them, and five bytes remain to pad.
  out[i++] = c.CurrentSlot;
  out[i++] = c.TubeCount;
  while (i < out.size()) out[i++] = 255;
  return out;
}

std::optional<PaletteContents> DecodePalette(const std::uint8_t* bytes, std::size_t size, int tubeLimit) {
  // Comes first because the reads below reach byte 484 without looking at size again.
  if (size != PaletteFileSize) return std::nullopt;
  PaletteContents c;
  for (int k = 0; k < SlotCount; ++k) {
    const std::uint8_t* r = bytes + 7 * k;
    c.Slots[k] = {r[0], r[1], r[2], r[3], r[4], r[5], r[6]};
  }
  c.CurrentSlot = bytes[7 * SlotCount];
  c.TubeCount = bytes[7 * SlotCount + 1];
  if (c.TubeCount < 1 || c.TubeCount > tubeLimit) return std::nullopt;
  // The mixture may be selected but the water may not: with a TubeCount of 17, slots 0 and 2 to 17
  // pass, 1 and 18 are refused.
  if (c.CurrentSlot == WaterSlot || c.CurrentSlot > c.TubeCount) return std::nullopt;
  return c;
}

Expected<PaletteContents> ReadPaletteFile(const std::filesystem::path& path, int tubeLimit, FollowLinks links) {
  ReadOnlyFile file(path, links);
  // One byte more than a palette holds, so that a longer file is seen to be longer.
  std::vector<std::uint8_t> bytes;
  if (Status read = file.ReadUpTo(bytes, PaletteFileSize + 1); !read.Ok()) return read;
  if (auto contents = DecodePalette(bytes.data(), bytes.size(), tubeLimit)) return *contents;
  return Status::Failure("The palette file is damaged: it is " + std::to_string(bytes.size()) +
                         " bytes long, or its tube count or selected slot is out of range.");
}

Status WritePaletteFile(const std::filesystem::path& path, const PaletteContents& contents, FollowLinks links) {
  return WriteFileAtomically(path, EncodePalette(contents), links);
}

}  // namespace pelluma
