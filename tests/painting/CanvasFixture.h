// The real window on the headless host, in a scratch folder of its own, for the tests of
// strokes on the canvas.
#pragma once
#include <gtest/gtest.h>

#include "painting/PaintingTestSupport.h"
#include "support/WindowHarness.h"

namespace pelluma::test {

struct CanvasWindow : ::testing::Test {
  test::ScratchFolder folder;  // before the window: the palette file is read from here
  test::WindowHarness h;
  ScribbleWindow& w = h.Window();

  Colour At(int x, int y) { return h.Pixels().Get(x, y); }
  // The pixels of the canvas (the rows above the strip) that are not white.
  PixelSet CanvasPainted() {
    PixelSet s;
    for (int y = 0; y < Strip; ++y)
      for (int x = 0; x < 1024; ++x)
        if (At(x, y) != White) s.emplace(x, y);
    return s;
  }
  void SelectSlot(int slot) {
    h.LeftDown(MouseX(slot), SwatchRowY);
    h.LeftUp(MouseX(slot), SwatchRowY);
  }
};

}  // namespace pelluma::test
