// The real window on the headless host with its strip drawn by the first timer tick, and the
// mouse positions that hit the strip's columns and rows.
#pragma once
#include <optional>
#include <vector>

#include "palette/StripLayout.h"
#include "strip/StripTestSupport.h"
#include "support/WindowHarness.h"

namespace pelluma::test {

// Rows of the window's layout: StripTop 508, TubeTop 535, LevelBase 554.
inline constexpr int T = WindowLayout.StripTop;
inline constexpr int TubeTopRow = WindowLayout.TubeTop;
inline constexpr int Base = WindowLayout.LevelBase;

// Mouse y of the row that sets a level (painting positions are mouse + 1); MouseX and
// SwatchRowY come with the harness.
constexpr int LevelY(int level) { return Base + level - 1; }

// What a new installation starts with; tests change some of it for a window's palette file.
inline PaletteContents DefaultPaletteContents() { return {DefaultPalette, DefaultCurrentSlot, DefaultTubeCount}; }

struct StripWindow {
  // The palette file is put in the current directory before the window reads it.
  struct StartingPalette {
    explicit StartingPalette(const std::optional<PaletteContents>& palette) {
      if (palette) PutPaletteFile(*palette);
    }
  };
  ScratchFolder folder;
  StartingPalette startingPalette;
  WindowHarness h;
  ScribbleWindow& w;
  PixelArray& p;
  explicit StripWindow(bool drawStrip = true, const std::optional<PaletteContents>& palette = std::nullopt)
      : startingPalette(palette), w(h.Window()), p(h.Pixels()) {
    if (drawStrip) h.Timer();
  }
  Colour At(int x, int y) const { return p.Get(x, y); }

  // A left press and release setting slot `column`'s level.
  void SetLevel(int column, int level) {
    h.LeftDown(MouseX(column), LevelY(level));
    h.LeftUp(MouseX(column), LevelY(level));
  }
  void RightClick(int x, int y) {
    h.RightDown(x, y);
    h.RightUp(x, y);
  }
  // The strip's rows from x `left` on, for comparing two states of it.
  std::vector<Colour> StripPixels(int left = 0) const {
    std::vector<Colour> out;
    for (int y = T; y < p.Height(); ++y)
      for (int x = left; x < p.Width(); ++x) out.push_back(p.Get(x, y));
    return out;
  }
  // A repaint sets the strip dirty; the next tick redraws it whole.
  void FullRedraw() {
    h.Repaint();
    h.Timer();
  }
};

inline Colour Fill(const PaintSlot& s) { return Rgb(s.Red, s.Green, s.Blue); }

}  // namespace pelluma::test
