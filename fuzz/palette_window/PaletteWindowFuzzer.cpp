// libFuzzer target for the palette file in the window: the decoder, then a start-up of the real
// window with the file as ./palette.pen and a few mouse actions taken from the bytes after it.
// The first 490 bytes are the palette file (a shorter input is a short file); the rest drive the
// window. The palette file's reading alone, far faster, is the palette fuzzer's.
#include <cstdint>
#include <cstring>
#include <fstream>

#include "palette/PaletteFile.h"
#include "support/FuzzScratch.h"
#include "support/WindowDriver.h"

namespace {

constexpr int MostActions = 8;
constexpr int MostTubes = 32;

// Whatever the decoder accepts can index every slot it names and writes back to the same bytes.
void CheckDecoder(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const auto decoded = DecodePalette(data, size, MostTubes);
  if (!decoded) return;
  fuzz::Require(decoded->TubeCount >= 1 && decoded->TubeCount <= MostTubes, "a decoded tube count is 1 to 32");
  fuzz::Require(
      decoded->CurrentSlot == MixtureSlot || (decoded->CurrentSlot >= 2 && decoded->CurrentSlot <= decoded->TubeCount),
      "a decoded selection is the mixture or a tube");
  const auto encoded = EncodePalette(*decoded);
  constexpr std::size_t Meaningful = 7 * SlotCount + 2;  // the slots, CurrentSlot and TubeCount
  fuzz::Require(std::memcmp(encoded.data(), data, Meaningful) == 0, "a decoded palette encodes to its own bytes");
  const auto again = DecodePalette(encoded.data(), encoded.size(), MostTubes);
  fuzz::Require(again && EncodePalette(*again) == encoded, "an encoded palette decodes to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const std::size_t paletteSize = size < PaletteFileSize ? size : PaletteFileSize;
  CheckDecoder(data, paletteSize);
  const fuzz::ScratchInput scratch;
  std::ofstream(PaletteFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(paletteSize));
  fuzz::FuzzInput actions(data + paletteSize, size - paletteSize);
  fuzz::WindowDriver driver(actions);
  for (int i = 0; i < MostActions && driver.Step(); ++i) {
  }
  driver.Finish();
  return 0;
}
