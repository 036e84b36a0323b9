// The paint slots of the watercolour box: the mixture, the water, the tubes, and the slots that
// are only carried along in the palette file.
#pragma once
#include <array>
#include <cstdint>

namespace pelluma {

struct PaintSlot {
  std::uint8_t Dilution = 0;  // 0: opaque; 1..255: the weight of the ground against the paint's 8
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t BrushSize = 0;   // brush diameter in pixels
  std::uint8_t DrawnLevel = 0;  // level bar height as last drawn
  std::uint8_t Level = 0;       // share in the mixture; for the mixture slot, its brush size
  friend bool operator==(const PaintSlot&, const PaintSlot&) = default;
};
static_assert(sizeof(PaintSlot) == 7);

inline constexpr int SlotCount = 69;
using SlotArray = std::array<PaintSlot, SlotCount>;

inline constexpr int MixtureSlot = 0;
inline constexpr int WaterSlot = 1;
inline constexpr int LastBasicTube = 17;
inline constexpr std::uint8_t DefaultTubeCount = 17;
inline constexpr std::uint8_t DefaultCurrentSlot = 6;

// Three colour bytes, as the window keeps the paper colour and the mixture brush's colour.
struct RgbBytes {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const RgbBytes&, const RgbBytes&) = default;
};
inline RgbBytes ColourOf(const PaintSlot& s) { return {s.Red, s.Green, s.Blue}; }

// Bytes 0 to 3 of a slot (dilution and colour) copied onto another.
inline void CopyPaint(const PaintSlot& from, PaintSlot& to) {
  to.Dilution = from.Dilution;
  to.Red = from.Red;
  to.Green = from.Green;
  to.Blue = from.Blue;
}

extern const SlotArray DefaultPalette;
// Shapes each colour component of a mixture of two or more tubes: an S over 0 .. 255 with a dip at
// 145 .. 154, where an entry is its own index. Every entry is kept as it is, the dip too, so that
// a palette mixes the same colours in every version; MixCurve.KeepsEveryEntryAndItsOwnIndexDip in
// tests/palette/DefaultPaletteTest.cpp pins the whole table.
extern const std::array<std::uint8_t, 256> MixCurve;

}  // namespace pelluma
