// Where the tiled replay cuts the canvas: at lines (rows, then columns within a row of tiles)
// that give every band of lines about the same share of the painting, as a rough measure of it
// per line tells.
#pragma once
#include <vector>

namespace pelluma {

// The first row of each of `bands` bands over rows 0 .. rowWork.size() - 1, and one entry more,
// rowWork.size(): each band's rows hold about the same share of rowWork, and no band is
// narrower than minRows rows (fewer bands where the rows do not allow so many). Rows of no work
// are shared out evenly.
std::vector<int> CutRowsByWork(const std::vector<long>& rowWork, int bands, int minRows);

}  // namespace pelluma
