// libFuzzer target for the replay: whatever picture the parser accepts is replayed through the
// repaint's serial painter onto a client-sized pixel array (the sanitizers watch every pixel
// access); the banded replay on two threads paints the very same pixels and leaves the same
// state. Most of the runs go to pictures with very large brushes, each a few tens of
// milliseconds, and more with the bands.
#include <cstdint>

#include "document/PictureFile.h"
#include "painting/BandedReplay.h"
#include "support/FreshReplay.h"
#include "support/FuzzScratch.h"

namespace {

constexpr int BandThreads = 2;  // a band edge through the strokes, whatever the machine

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const PictureReadResult read = ParsePicture({data, size});
  if (!read.Ok()) return 0;
  const PictureDocument& picture = **read;

  static PixelArray serial(ClientWidth, ClientHeight);
  serial.Fill(White);
  DrawingSurface surface(serial);
  PictureReplay replay({surface, fuzz::SharedDiscs(), fuzz::CanvasRows});
  replay.ReplayPicture(picture);

  static PixelArray banded(ClientWidth, ClientHeight);
  banded.Fill(White);
  ReplayControl control;
  control.threads = BandThreads;
  const ReplayEnd end = ReplayInBands(banded, fuzz::SharedDiscs(), fuzz::CanvasRows, picture, 0, {}, control);
  fuzz::Require(end.completed, "a banded replay that nobody cancels completes");
  fuzz::Require(fuzz::SameRows(serial, banded, ClientHeight), "the banded replay paints as the serial one");
  fuzz::Require(
      end.history == replay.History() && end.strokeJoined == replay.StrokeJoined() && end.delta == replay.Delta(),
      "the banded replay leaves the serial one's history, StrokeJoined and delta");
  return 0;
}
