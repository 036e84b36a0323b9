// The palette strip's state between presses: its layout, the palette file read at start and
// written at the end, the palette as the recovery journal keeps it, and the indicators.
#include "app/PaletteStrip.h"

#include <iostream>
#include <utility>

#include "app/PalettePlace.h"

namespace pelluma {

PaletteStrip::PaletteStrip() : Slots(DefaultPalette) {}

void PaletteStrip::ComputeLayout(int width, int height) {
  Layout = LayoutFor(width, height);
  TubeLimit = std::int16_t(TubeLimitFor(width));
}

void PaletteStrip::ReadPalette() {
  StartPalette start = ChooseStartPalette(TubeLimit);
  PalettePath = std::move(start.WritePath);
  PaletteLinks = start.Links;
  PaletteNotice = std::move(start.Notice);
  if (!PaletteNotice.empty()) std::cerr << "pelluma: " << PaletteNotice << '\n';
  if (start.Contents) {
    Slots = start.Contents->Slots;
    CurrentSlot = start.Contents->CurrentSlot;
    TubeCount = start.Contents->TubeCount;
  }
}

Status PaletteStrip::WritePalette() const {
  std::error_code ec;
  // The user's palette folder is made at the first end of the program.
  if (PalettePath.has_parent_path() && !std::filesystem::create_directories(PalettePath.parent_path(), ec) && ec)
    return Status::Failure("Cannot make the folder " + PalettePath.parent_path().string() + ": " + ec.message() + ".");
  return WritePaletteFile(PalettePath, {Slots, CurrentSlot, TubeCount}, PaletteLinks);
}

JournalPalette PaletteStrip::PaletteNow() const {
  return {{Slots, CurrentSlot, TubeCount}, JoinMode, UndoShown, MixtureBrushColour};
}

bool PaletteStrip::TakePalette(const JournalPalette& palette) {
  if (palette.Contents.TubeCount > TubeLimit) return false;
  Slots = palette.Contents.Slots;
  CurrentSlot = palette.Contents.CurrentSlot;
  TubeCount = palette.Contents.TubeCount;
  ScratchIndex = std::uint8_t(TubeCount + 1);
  JoinMode = palette.JoinMode;
  UndoShown = palette.UndoShown;
  return true;
}

void PaletteStrip::ClearIndicators() {
  StripDirty = true;
  JoinMode = false;
  UndoShown = false;
}

void PaletteStrip::SizeMixtureBrush() {
  PaintSlot& mixture = Slots[MixtureSlot];
  mixture.BrushSize = mixture.Level;
}

}  // namespace pelluma
