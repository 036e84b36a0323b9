// libFuzzer target for the banded replay: whatever picture the parser accepts (each record cut to
// its first entries, on a small array: see ReplayInput.h) is replayed on two bands, so that a
// band edge runs through the strokes whatever the machine, and must paint the very pixels of
// the serial replay and leave its history, StrokeJoined and delta.
#include <cstdint>

#include "painting/PictureReplay.h"
#include "painting/TiledReplay.h"
#include "support/FreshReplay.h"
#include "support/Invariant.h"
#include "support/ReplayInput.h"
#include "surface/DrawingSurface.h"

namespace {

constexpr int BandThreads = 2;
// Enough entries for strokes that cross the band edge many times.
constexpr int BandedEntries = 136;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const auto picture = fuzz::CappedPicture({data, size}, BandedEntries);
  if (!picture) return 0;

  static PixelArray serial(fuzz::SmallWidth, fuzz::SmallHeight);
  serial.Fill(White);
  DrawingSurface surface(serial);
  PictureReplay replay({surface, fuzz::SmallDiscs(), fuzz::SmallStripTop});
  replay.ReplayPicture(*picture);

  static PixelArray banded(fuzz::SmallWidth, fuzz::SmallHeight);
  banded.Fill(White);
  ReplayControl control;
  control.threads = BandThreads;
  const ReplayEnd end = ReplayInTiles(banded, fuzz::SmallDiscs(), fuzz::SmallStripTop, *picture, false, {}, control);
  fuzz::Require(end.completed, "a banded replay that nobody cancels completes");
  fuzz::Require(fuzz::SameRows(serial, banded, fuzz::SmallHeight), "the banded replay paints as the serial one");
  fuzz::Require(
      end.history == replay.History() && end.strokeJoined == replay.StrokeJoined() && end.delta == replay.Delta(),
      "the banded replay leaves the serial one's history, StrokeJoined and delta");
  return 0;
}
