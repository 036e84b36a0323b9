// Painted, saved, repainted, rendered: the canvas a repaint rebuilds from the picture, and the
// one pelluma-cli renders from the saved file, equal the canvas as it was painted.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/RenderCommand.h"
#include "painting/CanvasFixture.h"
#include "palette/PaletteFile.h"
#include "support/SamePixels.h"

namespace pelluma::test {
namespace {

using namespace pelluma::test;

// A palette for the scripts: opaque and watery paints of odd, even, 1-pixel and 0 sizes, and a
// watery mixture with a brush of 15.
void WriteScriptPalette() {
  PaletteContents p{DefaultPalette, 2, 17};
  p.Slots[0] = {4, 180, 40, 90, 15, 15, 15};
  p.Slots[2] = {0, 200, 30, 30, 9, 0, 0};
  p.Slots[3] = {0, 30, 30, 200, 10, 0, 0};
  p.Slots[4] = {0, 0, 0, 0, 1, 0, 0};
  p.Slots[5] = {0, 0, 120, 0, 0, 0, 0};
  p.Slots[10] = {8, 250, 200, 0, 7, 0, 0};
  p.Slots[11] = {3, 0, 160, 160, 12, 0, 0};
  p.Slots[12] = {20, 90, 0, 90, 1, 0, 0};
  p.Slots[13] = {1, 40, 40, 40, 2, 0, 0};
  const Status written = WritePaletteFile(PaletteFileName, p);
  ASSERT_TRUE(written.Ok()) << written.Error();
}

std::string Select(int slot) {
  std::ostringstream s;
  s << "down left " << MouseX(slot) << " " << SwatchRowY << "\nup left " << MouseX(slot) << " " << SwatchRowY << "\n";
  return s.str();
}
const std::string ToggleJoining = Select(WaterSlot);

// A stroke through a fixed set of moves, shifted to (x, y); short and long steps, a reversal
// and a stop on the same point.
std::string Stroke(const char* button, int x, int y) {
  std::ostringstream s;
  s << "down " << button << " " << x << " " << y << "\n";
  const int moves[][2] = {{3, 1}, {9, 4}, {40, 10}, {41, 11}, {41, 11}, {120, 60}, {100, 66}, {60, 90}, {62, 130}};
  for (const auto& m : moves) s << "move " << x + m[0] << " " << y + m[1] << "\n";
  s << "up " << button << " " << x + 62 << " " << y + 130 << "\n";
  return s.str();
}

std::string PaintingScript() {
  // From a tube press in the strip onto the canvas. A tube press takes back the last stroke in
  // the point buffer (it stays on the canvas until a repaint), so it comes while that is empty.
  std::string s = "timer\n" + ToggleJoining + "down right " + std::to_string(MouseX(5)) +
                  " 600\nmove 300 400\nmove 350 380\nmove 420 395\nup right 420 395\n";
  int x = 20;
  for (const int slot : {2, 3, 4, 5, 10, 11, 12, 13}) {
    s += Select(slot) + Stroke("left", x, 40);
    x += 120;
  }
  s += Stroke("right", 100, 200) + Stroke("right", 160, 230);
  s += Stroke("left", 600, 380);  // down to the strip's edge
  s += "down left 700 300\nmove 760 480\nmove 800 650\nmove 900 600\nup left 900 600\n";
  s += "down right 400 300\nmove 420 700\nmove 500 720\nup right 500 720\n";  // pulled back to row 508
  s += ToggleJoining;                                                         // dabs from here on
  for (const int slot : {2, 11, 5}) s += Select(slot) + Stroke("left", 100 + 200 * slot / 3, 300);
  s += Stroke("right", 820, 60);
  return s;
}

TEST(RoundTrip, APaintedCanvasIsRebuiltByTheRepaintAndByRender) {
  test::ScratchFolder folder;
  WriteScriptPalette();
  const std::string script =
      PaintingScript() + "snapshot painted.ppm\nchoose picture.qfo\nmenu save\npaint\nsnapshot repainted.ppm\n";
  const test::ScriptResult run = test::RunScript(script);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::ostringstream out, err;
  ASSERT_EQ(RunRenderCommand({"picture.qfo", "rendered.ppm"}, out, err), 0) << err.str();

  const test::PpmImage painted = test::ReadPpm("painted.ppm");
  const test::PpmImage repainted = test::ReadPpm("repainted.ppm");
  const test::PpmImage rendered = test::ReadPpm("rendered.ppm");
  ASSERT_EQ(rendered.width, 1024);
  ASSERT_EQ(rendered.height, Strip);
  const std::size_t canvasBytes = std::size_t(1024) * Strip * 3;
  const std::string canvas = painted.rgb.substr(0, canvasBytes);
  EXPECT_EQ(canvas.find_first_not_of('\xff') < canvas.size(), true) << "nothing was painted";
  EXPECT_TRUE(repainted.rgb.substr(0, canvasBytes) == canvas);
  EXPECT_TRUE(rendered.rgb == canvas);
}

// The same in-process, for a stroke too long for one point block: the repaint joins the two
// records where the drag went on.
using LongDrag = CanvasWindow;

TEST_F(LongDrag, AStrokeOverTwoRecordsRepaintsAsPainted) {
  h.Timer();
  h.SetUpStrip().JoinMode = true;
  h.SetUpStrip().CurrentSlot = 11;  // watery
  h.SetUpStrip().Slots[11].BrushSize = 6;
  h.LeftDown(100, 100);
  for (int i = 1; i < 2300; ++i) h.Move(100 + (i * 7) % 800, 100 + (i * 3) % 400);
  h.LeftUp(100, 100);
  h.SetUpSession().StoreBuffer();
  ASSERT_EQ(w.Session().Picture->Count(), 2);
  const PixelArray live = h.Pixels();
  h.Repaint();
  EXPECT_TRUE(SamePixels(h.Pixels(), live, Strip));
}

}  // namespace
}  // namespace pelluma::test
