// The mixture recomputed from the levels of the water and the tubes.
#include <gtest/gtest.h>

#include <vector>

#include "palette/Mixture.h"

namespace pelluma::test {
namespace {

// Sets levels on a copy of the default palette, has the mixture recomputed, and reads the result
// back from slot 0 and its two copies. Colour is the mean of the tubes weighted by level and
// passed through MixCurve, while water adds to the dilution alone. With no tube in use the colour
// falls back to this one.
constexpr RgbBytes Paper{220, 255, 255};

struct LevelCase {
  const char* name;
  std::vector<std::pair<int, std::uint8_t>> levels;  // slot, level
  PaintSlot expected;                                // bytes 0 to 3 matter
};

// Dilution is W over T rounded up, where T sums the levels and W sums level times dilution. Water
// 1 with tubes at 254 and 255 gives T = 510 and W = 255, so half a step becomes 1. Blue there is
// 255 x 254 / 509, about 127, and MixCurve[127] is 127.
TEST(Mixture, FollowsTheLevelsOfTheWaterAndTheTubes) {
  const LevelCase cases[] = {
      {"no tube, no water: the paper colour, opaque", {}, {0, 220, 255, 255}},
      {"water alone: the paper colour, fully watery", {{1, 30}}, {255, 220, 255, 255}},
      {"one tube at any level: exactly its colour", {{7, 3}}, {0, 0, 0, 255}},
      {"one watery tube alone keeps its colour", {{12, 200}}, {1, 0, 255, 255}},
      {"white and black at equal levels: MixCurve[127]", {{2, 10}, {9, 10}}, {0, 127, 127, 127}},
      {"white and yellow at equal levels: blue is MixCurve[127]", {{2, 10}, {3, 10}}, {0, 255, 255, 127}},
      {"water 10 and an opaque tube 10: T 20, W 2550, dilution 128", {{1, 10}, {8, 10}}, {128, 255, 0, 0}},
      {"water 1 over tubes of 254 and 255: the ceiling of W over T", {{1, 1}, {2, 254}, {3, 255}}, {1, 255, 255, 127}},
      {"mean 150 hits the curve's own-index entries", {{2, 150}, {9, 105}}, {0, 150, 150, 150}},
      {"a slot above the tube count does not count", {{18, 50}}, {0, 220, 255, 255}},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps levels from carrying over; slots a case does not name stay
    // at level 0.
    SlotArray slots = DefaultPalette;
    for (auto [slot, level] : c.levels) slots[slot].Level = level;
    RecomputeMixture(slots, 17, 32, Paper);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slots[0].Dilution, c.expected.Dilution);
    EXPECT_EQ(ColourOf(slots[0]), ColourOf(c.expected));
    // The scratch slot and the mirror slot receive the same four bytes.
    EXPECT_EQ(slots[18].Dilution, c.expected.Dilution);
    EXPECT_EQ(ColourOf(slots[18]), ColourOf(c.expected));
    EXPECT_EQ(slots[33].Dilution, c.expected.Dilution);
    EXPECT_EQ(ColourOf(slots[33]), ColourOf(c.expected));
  }
}

TEST(Mixture, LeavesTheMixturesSizeAndLevelsAndWaterDilutesWithoutChangingColour) {
  SlotArray slots = DefaultPalette;
  slots[4].Level = 40;
  RecomputeMixture(slots, 17, 32, Paper);
  const RgbBytes colour = ColourOf(slots[0]);
  EXPECT_EQ(colour, (RgbBytes{0, 255, 255}));
  EXPECT_EQ(slots[0].Dilution, 0);
  slots[1].Level = 40;
  // Slot 0 already holds the first result here, so an unchanged colour also shows that the old
  // mixture is not mixed in again.
  RecomputeMixture(slots, 17, 32, Paper);
  EXPECT_EQ(ColourOf(slots[0]), colour);
  EXPECT_EQ(slots[0].Dilution, 128);  // 255 x 40 / 80, rounded up
  // Only the first four bytes are rewritten: the level stays 98 although the water and the tube
  // now add up to 80.
  EXPECT_EQ(slots[0].BrushSize, 98);
  EXPECT_EQ(slots[0].DrawnLevel, 98);
  EXPECT_EQ(slots[0].Level, 98);
}

}  // namespace
}  // namespace pelluma::test
