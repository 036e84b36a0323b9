// The strip's tooltips: the part under the mouse found by the rules the presses follow, and
// a text for each part in the session's language saying what a left and a right press do.
#include <gtest/gtest.h>

#include "palette/StripHit.h"
#include "palette/StripLayout.h"
#include "resources/Texts.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// The window's rows, as every test of the strip takes them.
constexpr StripLayout Window = WindowLayout;
static_assert(Window.StripTop == 508 && Window.TubeTop == 535 && Window.TubeBottom == 555 && Window.LevelBase == 554 &&
              Window.CanvasWidth == 1024 && Window.CanvasHeight == 768 && WindowTubeLimit == 32);
static_assert(SwatchRowY == 518);

TEST(StripHit, FindsThePartByThePressesRules) {
  const struct {
    int x, y;
    bool join;
    StripPart part;
    int column;
  } cases[] = {
      {100, 507, false, StripPart::None, 3},                   // the canvas: y + 1 is StripTop
      {100, WindowStripTop, false, StripPart::TubeSwatch, 3},  // the strip's first row
      {32, SwatchRowY, false, StripPart::MixtureSwatch, 0},    // hit columns are five pixels right
      {20, 600, false, StripPart::MixtureBar, 0},              //
      {40, SwatchRowY, false, StripPart::WaterPanel, 1},       //
      {49, 522, false, StripPart::WaterPanel, 1},              // the mark's place while joining is off
      {49, 522, true, StripPart::JoinedMark, 1},               //
      {46, 519, true, StripPart::JoinedMark, 1},               // the mark's corners
      {52, 525, true, StripPart::JoinedMark, 1},               //
      {53, 522, true, StripPart::WaterPanel, 1},               //
      {45, 600, true, StripPart::WaterLevel, 1},               //
      {MouseX(5), 532, false, StripPart::TubeSwatch, 5},       // the last row of the swatch row
      {MouseX(5), 533, false, StripPart::Tube, 5},             //
      {MouseX(5), 553, false, StripPart::Tube, 5},             // y + 1 is LevelBase: a press empties the tube
      {MouseX(5), 554, false, StripPart::LevelBar, 5},         //
      {179, 600, false, StripPart::LevelBar, 5},               //
      {180, 600, false, StripPart::SizeBar, 5},                // drawn in the next column's first pixels
      {184, 600, false, StripPart::SizeBar, 5},                //
      {185, 600, false, StripPart::LevelBar, 6},               //
      {MouseX(17), 600, false, StripPart::LevelBar, 17},       //
      {MouseX(18), 600, false, StripPart::EmptyPlace, 18},
      {MouseX(18), SwatchRowY, false, StripPart::EmptyPlace, 18},
      {1000, 700, false, StripPart::EmptyPlace, 33},
  };
  for (const auto& c : cases) {
    const StripHit hit = HitStrip(Window, 17, c.join, c.x, c.y);
    EXPECT_EQ(hit.part, c.part) << c.x << ", " << c.y;
    EXPECT_EQ(hit.column, c.column) << c.x << ", " << c.y;
  }
}

TEST(StripHit, TheRightPressStepFollowsTheTubeCount) {
  EXPECT_EQ(RightPressTubeStep(18, 17, 32), TubeStep::Add);
  EXPECT_EQ(RightPressTubeStep(30, 17, 32), TubeStep::Add);
  EXPECT_EQ(RightPressTubeStep(17, 17, 32), TubeStep::Refuse);
  EXPECT_EQ(RightPressTubeStep(0, 17, 32), TubeStep::Refuse);
  EXPECT_EQ(RightPressTubeStep(18, 20, 32), TubeStep::Replace);
  EXPECT_EQ(RightPressTubeStep(12, 32, 32), TubeStep::Replace);  // a full box
  EXPECT_EQ(RightPressTubeStep(9, 32, 32), TubeStep::Refuse);
  EXPECT_EQ(RightPressTubeStep(33, 32, 32), TubeStep::Replace);  // the scratch slot
  EXPECT_EQ(RightPressTubeStep(34, 32, 32), TubeStep::Refuse);
}

TEST(StripToolTips, EveryPartSaysWhatALeftAndARightPressDoInTheSessionsLanguage) {
  test::ScratchFolder folder;
  test::WindowHarness h;
  h.Timer();
  const std::pair<int, int> places[] = {{20, SwatchRowY},        {20, 600},        {40, SwatchRowY}, {45, 600},
                                        {MouseX(5), SwatchRowY}, {MouseX(5), 540}, {170, 600},       {181, 600},
                                        {MouseX(18), 600}};
  for (const Language language : {Language::English, Language::Japanese}) {
    SetLanguage(language);
    const std::string left = language == Language::English ? "Left press" : "左クリック";
    const std::string right = language == Language::English ? "Right press: " : "右クリック：";
    for (const auto& [x, y] : places) {
      const std::string tip = h.Window().ToolTipAt(x, y);
      EXPECT_NE(tip.find(left), std::string::npos) << x << ", " << y << ": " << tip;
      EXPECT_NE(tip.find(right), std::string::npos) << x << ", " << y << ": " << tip;
    }
  }
  SetLanguage(Language::English);
  EXPECT_EQ(h.Window().ToolTipAt(100, 100), "");
  EXPECT_EQ(h.Window().ToolTipAt(MouseX(18), 600).substr(0, 22), "Room for another tube.");
  EXPECT_NE(h.Window().ToolTipAt(MouseX(18), 600).find("Right press: adds the mixture"), std::string::npos);
  EXPECT_NE(h.Window().ToolTipAt(MouseX(5), SwatchRowY).find("Right press: takes back the last stroke."),
            std::string::npos);
  // The joined-strokes mark once joining is on.
  h.LeftClick(40, SwatchRowY);
  EXPECT_EQ(h.Window().ToolTipAt(49, 522).substr(0, 24), "Joined strokes are on: t");
  // A tube added with the right button can be replaced by the next mixture.
  h.RightDown(MouseX(18), 600);
  h.RightUp(MouseX(18), 600);
  EXPECT_NE(h.Window().ToolTipAt(MouseX(18), 600).find("Right press: puts the mixture into this tube"),
            std::string::npos);
  SetLanguage(Language::Japanese);
}

}  // namespace
}  // namespace pelluma::test
