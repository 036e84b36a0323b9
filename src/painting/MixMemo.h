// The mix of watery paint into the canvas colour, and the 13-entry memos of recent mixes that
// let a run of equal canvas colours under one paint cost a single mix.
#pragma once
#include <array>
#include <cstdint>

#include "surface/Colour.h"

namespace pelluma {

// The four bytes a mix depends on: the canvas keeps weight Dilution against the paint's 8.
struct MixPaint {
  std::uint8_t Dilution = 0;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const MixPaint&, const MixPaint&) = default;
};

// mixed = (Dilution x canvas + 8 x paint) div (Dilution + 8) per channel, as a palette-relative
// colour. The invalid colour read outside the client area counts as white.
constexpr Colour MixColours(Colour canvas, const MixPaint& p) {
  const unsigned w = p.Dilution, sum = w + 8;
  const auto channel = [&](unsigned c, unsigned paint) { return std::uint8_t((c * w + paint * 8) / sum); };
  return PaletteRgb(channel(RedOf(canvas), p.Red), channel(GreenOf(canvas), p.Green), channel(BlueOf(canvas), p.Blue));
}

// No pixel read returns this, so an entry holding it never matches.
inline constexpr Colour UnusedMemoKey = 0x01000000u;
inline constexpr int MixMemoSize = 13;

// A ring of recent mixes; a miss overwrites the oldest entry. Key is everything the result
// depends on besides the canvas colour, so a hit always gives what a fresh mix would, and as a
// mix is stored only after a miss, no two entries ever match the same colour and key: the
// order of the search (newest to oldest) cannot change its answer.
template <class Key>
class MixMemoRing {
 public:
  struct Entry {
    Colour Canvas = UnusedMemoKey;
    Key PaintKey{};
    Colour Result = 0;
  };

  MixMemoRing() { canvas_.fill(UnusedMemoKey); }

  // The result remembered for this canvas colour and key, or null.
  const Colour* Find(Colour canvas, const Key& key) const {
    for (int i = 0; i < MixMemoSize; ++i)
      if (canvas_[i] == canvas && keys_[i] == key) return &results_[i];
    return nullptr;
  }
  // A new mix goes into the oldest entry, which becomes the newest.
  void Store(Colour canvas, const Key& key, Colour result) {
    head_ = head_ == 0 ? MixMemoSize - 1 : head_ - 1;
    canvas_[head_] = canvas;
    keys_[head_] = key;
    results_[head_] = result;
  }
  Colour Mix(Colour canvas, const Key& key, const MixPaint& paint) {
    if (const Colour* hit = Find(canvas, key)) return *hit;
    const Colour result = MixColours(canvas, paint);
    Store(canvas, key, result);
    return result;
  }

  int Head() const { return head_; }  // index of the newest entry
  Entry operator[](int i) const { return {canvas_[i], keys_[i], results_[i]}; }

 private:
  // Kept apart so that the search compares the canvas colours in one tight sweep.
  std::array<Colour, MixMemoSize> canvas_;
  std::array<Key, MixMemoSize> keys_{};
  std::array<Colour, MixMemoSize> results_{};
  int head_ = 0;
};

// The live memo is keyed by the slot and by the slot's paint at the time of the mix: a slot
// whose tube was replaced, or a mixture whose levels changed, never gets a mix made for the
// paint it held before.
struct SlotPaintKey {
  std::uint8_t Slot = 0;
  MixPaint Paint;
  friend bool operator==(const SlotPaintKey&, const SlotPaintKey&) = default;
};
using SlotMixMemo = MixMemoRing<SlotPaintKey>;
// The replay paints with the records' own bytes, so its memo is keyed by them alone.
using PaintMixMemo = MixMemoRing<MixPaint>;

}  // namespace pelluma
