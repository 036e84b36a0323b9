// libFuzzer target for the replay: whatever picture the parser accepts is replayed through the
// repaint's serial painter (the sanitizers watch every pixel access), on a small array and with
// each record cut to its first entries (see ReplayInput.h). The same picture on two bands is
// banded_replay's.
#include <cstdint>

#include "painting/PictureReplay.h"
#include "support/Invariant.h"
#include "support/ReplayInput.h"
#include "surface/DrawingSurface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const auto picture = fuzz::CappedPicture({data, size}, fuzz::SerialEntries);
  if (!picture) return 0;
  static PixelArray pixels(fuzz::SmallWidth, fuzz::SmallHeight);
  pixels.Fill(White);
  DrawingSurface surface(pixels);
  PictureReplay replay({surface, fuzz::SmallDiscs(), fuzz::SmallStripTop});
  replay.ReplayPicture(*picture);
  const bool goesOn =
      picture->Count() > 0 && picture->Record(picture->Count() - 1).Points[LastPointIndex].x == ContinueCode;
  fuzz::Require(goesOn || replay.History() == StrokeHistory{},
                "a replay whose last record does not go on leaves no point in the history");
  return 0;
}
