#include "palette/PaletteFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "document/FileBytes.h"

namespace pelluma {

std::array<std::uint8_t, PaletteFileSize> EncodePalette(const PaletteContents& c) {
  std::array<std::uint8_t, PaletteFileSize> out{};
  std::size_t i = 0;
  for (const PaintSlot& s : c.Slots)
    for (std::uint8_t b : {s.Dilution, s.Red, s.Green, s.Blue, s.BrushSize, s.DrawnLevel, s.Level}) out[i++] = b;
  out[i++] = c.CurrentSlot;
  out[i++] = c.TubeCount;
  while (i < out.size()) out[i++] = 255;
  return out;
}

std::optional<PaletteContents> DecodePalette(const std::uint8_t* bytes, std::size_t size, int tubeLimit) {
  if (size != PaletteFileSize) return std::nullopt;
  PaletteContents c;
  for (int k = 0; k < SlotCount; ++k) {
    const std::uint8_t* r = bytes + 7 * k;
    c.Slots[k] = {r[0], r[1], r[2], r[3], r[4], r[5], r[6]};
  }
  c.CurrentSlot = bytes[7 * SlotCount];
  c.TubeCount = bytes[7 * SlotCount + 1];
  if (c.TubeCount < 1 || c.TubeCount > tubeLimit) return std::nullopt;
  if (c.CurrentSlot == WaterSlot || c.CurrentSlot > c.TubeCount) return std::nullopt;
  return c;
}

std::optional<PaletteContents> ReadPaletteFile(const std::filesystem::path& path, int tubeLimit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than a palette holds, so that a longer file is seen to be longer.
  std::vector<std::uint8_t> bytes(PaletteFileSize + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (in.bad()) return std::nullopt;
  return DecodePalette(bytes.data(), std::size_t(in.gcount()), tubeLimit);
}

bool WritePaletteFile(const std::filesystem::path& path, const PaletteContents& contents, std::string& error) {
  const auto bytes = EncodePalette(contents);
  error = WriteFileAtomically(path, bytes);
  return error.empty();
}

}  // namespace pelluma
