// The default palette and the mix curve, checked against their tables.
#include <gtest/gtest.h>

#include "palette/PaintSlot.h"

namespace pelluma::test {
namespace {

// Compares the palette constants with values written out by hand, so an accidental change to a
// slot or a curve entry shows up with its index. The slots are taken in runs: the two before the
// tubes, two matching runs of eight colours, a run of identical slots, and the last one. The curve
// is checked first at its turning points and then in full. Both tests only read the constants, so
// their order does not matter.
TEST(DefaultPalette, HoldsTheTabledSlots) {
  EXPECT_EQ(DefaultPalette[0], (PaintSlot{0, 220, 255, 255, 98, 98, 98}));
  EXPECT_EQ(DefaultPalette[1], (PaintSlot{255, 220, 255, 255, 0, 0, 0}));
  const PaintSlot basic[8] = {{0, 255, 255, 255, 253, 0, 0}, {0, 255, 255, 0, 73, 0, 0}, {0, 0, 255, 255, 41, 0, 0},
                              {0, 255, 0, 255, 25, 0, 0},    {0, 0, 255, 0, 17, 0, 0},   {0, 0, 0, 255, 13, 0, 0},
                              {0, 255, 0, 0, 11, 0, 0},      {0, 0, 0, 0, 10, 0, 0}};
  // Each colour is held twice, eight slots apart, and the two differ only in Dilution: i = 1 is
  // the opaque yellow in slot 3 and the same yellow with dilution 1 in slot 11.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(DefaultPalette[2 + i], basic[i]) << i;
    PaintSlot watery = basic[i];
    watery.Dilution = 1;
    EXPECT_EQ(DefaultPalette[10 + i], watery) << i;
  }
  for (int i = 18; i <= 67; ++i) EXPECT_EQ(DefaultPalette[i], (PaintSlot{0, 0, 0, 0, 98, 0, 0})) << i;
  EXPECT_EQ(DefaultPalette[68], (PaintSlot{0, 220, 255, 255, 98, 0, 0}));
}

TEST(MixCurve, KeepsEveryEntryAndItsOwnIndexDip) {
  EXPECT_EQ(MixCurve[0], 0);
  EXPECT_EQ(MixCurve[12], 1);
  EXPECT_EQ(MixCurve[127], 127);
  EXPECT_EQ(MixCurve[128], 128);
  EXPECT_EQ(MixCurve[144], 158);
  // These ten entries break the curve's rise: it falls from 158 at index 144 to 145 at index 145,
  // then leaps from 154 to 177 at index 155. Code that uses the curve cannot take it to be
  // ascending.
  for (int i = 145; i <= 154; ++i) EXPECT_EQ(MixCurve[i], i) << i;
  EXPECT_EQ(MixCurve[155], 177);
  EXPECT_EQ(MixCurve[243], 254);
  EXPECT_EQ(MixCurve[244], 255);
  EXPECT_EQ(MixCurve[255], 255);
  // The whole table, row by row.
  const std::uint8_t listed[256] = {
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,   2,   2,   2,   2,   3,   3,
      3,   4,   4,   4,   5,   5,   6,   6,   7,   7,   8,   8,   9,   9,   10,  10,  11,  11,  12,  13,  13,  14,
      15,  15,  16,  17,  18,  19,  19,  20,  21,  22,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,
      34,  35,  36,  37,  38,  39,  40,  41,  43,  44,  45,  46,  47,  49,  50,  51,  52,  54,  55,  56,  58,  59,
      60,  62,  63,  65,  66,  68,  69,  71,  72,  74,  75,  77,  78,  80,  81,  83,  85,  86,  88,  90,  91,  93,
      95,  97,  98,  100, 102, 104, 105, 107, 109, 111, 113, 115, 117, 119, 121, 123, 125, 127, 128, 130, 132, 134,
      136, 138, 140, 142, 144, 146, 148, 150, 151, 153, 155, 157, 158, 145, 146, 147, 148, 149, 150, 151, 152, 153,
      154, 177, 178, 180, 181, 183, 184, 186, 187, 189, 190, 192, 193, 195, 196, 197, 199, 200, 201, 203, 204, 205,
      206, 208, 209, 210, 211, 212, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
      230, 231, 232, 233, 233, 234, 235, 236, 236, 237, 238, 239, 240, 240, 241, 242, 242, 243, 244, 244, 245, 245,
      246, 246, 247, 247, 248, 248, 249, 249, 250, 250, 251, 251, 251, 252, 252, 252, 253, 253, 253, 253, 254, 254,
      254, 254, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  // The listing has 22 entries to a row, so entry i stands in row i / 22, column i % 22, both from
  // 0: index 144 is row 6, column 12, which holds 158.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(MixCurve[i], listed[i]) << i;
}

}  // namespace
}  // namespace pelluma::test
