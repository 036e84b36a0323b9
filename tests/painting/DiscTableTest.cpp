/*
 * Checks the half-widths from which round dabs are painted: row r of the table holds, for radius
 * r, how far each pixel row reaches either side of the centre. Radii up to 8 must match a hand-set
 * table; 9 to 126 are checked by samples and by general rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painting/DiscTable.h"

namespace pelluma::test {
namespace {

// Index 0 is the top row and index r the centre, hence r + 1 entries; the lower half mirrors them.
std::vector<int> Entries(const DiscTable& t, int r) { return std::vector<int>(t[r].begin(), t[r].begin() + r + 1); }

TEST(DiscTable, SampleRowsOfTheComputedPart) {
  const DiscTable t;
  EXPECT_EQ(Entries(t, 9), (std::vector<int>{3, 5, 6, 7, 8, 8, 9, 9, 9, 9}));
  EXPECT_EQ(Entries(t, 10), (std::vector<int>{3, 5, 7, 8, 8, 9, 9, 10, 10, 10, 10}));
  EXPECT_EQ(Entries(t, 20),
            (std::vector<int>{4, 8, 10, 11, 13, 14, 15, 16, 16, 17, 18, 18, 19, 19, 19, 19, 20, 20, 20, 20, 20}));
  const std::vector<int> head126{11, 19, 25, 29, 33, 37, 40, 43, 45, 48};
  EXPECT_EQ(std::vector<int>(t[126].begin(), t[126].begin() + 10), head126);
  for (int k = 126 - 11; k <= 126; ++k) EXPECT_EQ(t[126][k], 126) << k;
  EXPECT_NE(t[126][126 - 12], 126);
}

TEST(DiscTable, SmallRadiiAreCopiedFromTheHandSetTable) {
  const DiscTable t;
  // Compares all nine columns, so also the entries past the centre row, where k > r.
  for (int r = 0; r <= 8; ++r)
    for (int k = 0; k <= 8; ++k) EXPECT_EQ(t[r][k], DiscTable::SmallDiscRowsConstant[r][k]) << r << "," << k;
  EXPECT_EQ(t.SmallDiscRows(), DiscTable::SmallDiscRowsConstant);
  // Radius 1 is the plus sign: one pixel above, three across.
  EXPECT_EQ(t[1][0], 0);
  EXPECT_EQ(t[1][1], 1);
}

TEST(DiscTable, ComputedRowsHaveCentreEqualToRadiusAndTopFromTheRoot) {
  const DiscTable t;
  for (int r = 9; r <= 126; ++r) {
    EXPECT_EQ(t[r][r], r) << r;
    // r - 0.25 equals r² - (r - 0.5)², the squared half-chord half a pixel inside the top: for 20,
    // √19.75 ≈ 4.44 gives 4.
    EXPECT_EQ(t[r][0], std::lround(std::sqrt(r - 0.25))) << r;
    for (int k = 1; k <= r; ++k) EXPECT_GE(t[r][k], t[r][k - 1]) << r << "," << k;  // widens to the centre
  }
}

}  // namespace
}  // namespace pelluma::test
