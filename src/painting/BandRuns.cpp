/*
 * Readies a recorder that cuts runs at band borders, emptying the lists it is lent.
 */
#include "painting/BandRuns.h"

#include <algorithm>

namespace pelluma {

BandRunRecorder::BandRunRecorder(int width, int height, int stripTop, const BandRows& bands, BandRunLists& out)
    : width_(width),
      height_(height),
      columnBottom_(std::min(height, stripTop) - 1),
      bands_(bands),
      out_(out),
      opened_(bands.top.size() - 1, std::int16_t(-1)),
      bandAlong_(bands.top.size() - 1, std::int16_t(-1)) {
  // One list fewer than top has entries; clearing below keeps each list's capacity.
  out_.resize(bands.top.size() - 1);
  for (BandRunList& list : out_) list.runs.clear(), list.capLines.clear();
}

}  // namespace pelluma
