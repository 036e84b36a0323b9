// A user's whole round: paint with several paints chosen in the strip, save, quit, start again
// in the same folder, open: the canvas and the palette are as they were, pixel for pixel.
#include <gtest/gtest.h>

#include "palette/StripLayout.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// Mouse rows: the swatch row is client row StripTop + 9, the bar area far below the tubes.
constexpr const char* FirstSession = R"(timer
# yellow from the swatch row, joined strokes from the water panel
down left 100 517
up left 100 517
down left 40 517
up left 40 517
down left 100 100
move 140 120
move 220 150
move 400 160
up left 400 160
# the watery cyan tube 12, as dabs along a short drag
down left 40 517
up left 40 517
down left 370 517
up left 370 517
down left 300 300
move 310 305
move 330 330
up left 330 330
# levels of two tubes make a mixture; the right button paints with it
down left 220 600
up left 220 600
down left 100 640
up left 100 640
down left 40 517
up left 40 517
down right 600 200
move 650 260
move 700 420
move 705 420
move 720 500
up right 720 500
# the black tube: an even brush size
down left 280 517
up left 280 517
down left 800 50
move 900 90
move 905 92
up left 800 50
snapshot live.ppm
choose round.qfo
menu save
paint
timer
snapshot saved.ppm
menu quit
)";

constexpr const char* SecondSession = R"(timer
choose round.qfo
menu open
timer
snapshot opened.ppm
menu quit
)";

std::string CanvasRows(const test::PpmImage& image) {
  return image.rgb.substr(0, std::size_t(WindowStripTop) * ClientWidth * 3);
}

TEST(UserRound, PaintSaveQuitStartAgainAndOpenGiveTheSamePictureAndPalette) {
  ScratchFolder folder;
  const auto first = RunScript(FirstSession);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Bytes palette = FileContents(folder.UserPalette());
  ASSERT_EQ(palette.size(), 490u);
  const auto second = RunScript(SecondSession);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(FileContents(folder.UserPalette()), palette);
  const auto live = ReadPpm("live.ppm");
  const auto saved = ReadPpm("saved.ppm");
  const auto opened = ReadPpm("opened.ppm");
  EXPECT_NE(CanvasRows(live),
            std::string(std::size_t(WindowStripTop) * ClientWidth * 3, '\xFF'));  // something was painted
  // The repaint after the save replays what was painted live; the opened file replays the same.
  EXPECT_TRUE(CanvasRows(saved) == CanvasRows(live));
  EXPECT_TRUE(CanvasRows(opened) == CanvasRows(live));
  // The strip, redrawn from the same palette, is the same too.
  EXPECT_TRUE(opened.rgb == saved.rgb);
}

}  // namespace
}  // namespace pelluma::test
