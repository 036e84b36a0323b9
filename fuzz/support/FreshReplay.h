// A picture replayed as a window that has just opened it repaints it: on a fresh white client
// area, through the repaint's own replay. What the fuzzers compare the live painting with.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/ScribbleWindow.h"
#include "painting/PictureReplay.h"
#include "palette/StripLayout.h"
#include "surface/DrawingSurface.h"

namespace pelluma::fuzz {

// The first strip row: the canvas is every row above it.
inline constexpr std::int16_t CanvasRows = WindowStripTop;

inline const DiscTable& SharedDiscs() {
  static const DiscTable discs;
  return discs;
}

// Replays onto `pixels` after erasing them to white. One client-sized array per caller, kept
// from input to input, spares the fuzzer a large allocation per run.
inline void ReplayOnWhite(const PictureDocument& picture, PixelArray& pixels) {
  pixels.Fill(White);
  DrawingSurface surface(pixels);
  PictureReplay replay({surface, SharedDiscs(), CanvasRows});
  replay.ReplayPicture(picture);
}

inline PixelArray& FreshReplay(const PictureDocument& picture) {
  static PixelArray pixels(ClientWidth, ClientHeight);
  ReplayOnWhite(picture, pixels);
  return pixels;
}

// Whether rows 0 .. rows-1 of two pixel arrays of one width hold the same colours; when not,
// says on standard error how many pixels differ and where the first one is.
inline bool SameRows(const PixelArray& a, const PixelArray& b, int rows) {
  if (a.Width() != b.Width() || a.Height() < rows || b.Height() < rows) return false;
  long differ = 0;
  for (int y = 0; y < rows; ++y) {
    if (std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) continue;
    for (int x = 0; x < a.Width(); ++x)
      if (a.Row(y)[x] != b.Row(y)[x] && differ++ == 0)
        std::fprintf(stderr, "first differing pixel (%d, %d): %06X against %06X\n", x, y, unsigned(a.Get(x, y)),
                     unsigned(b.Get(x, y)));
  }
  if (differ != 0) std::fprintf(stderr, "%ld pixels differ\n", differ);
  return differ == 0;
}

}  // namespace pelluma::fuzz
