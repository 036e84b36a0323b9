// libFuzzer target for the replay: whatever picture the parser accepts is replayed through the
// repaint's painter onto a client-sized pixel array (the sanitizers watch every pixel access),
// and replaying it record by record paints the very same pixels as replaying it whole. Most of
// the runs go to pictures with very large brushes, each a few tens of milliseconds.
#include <cstdint>

#include "document/PictureFile.h"
#include "support/FreshReplay.h"
#include "support/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  const PictureReadResult read = ParsePicture({data, size});
  if (!read.picture) return 0;
  const PixelArray& whole = fuzz::FreshReplay(*read.picture);
  if (read.picture->Count() < 2) return 0;  // one record: the same replay again

  static PixelArray pixels(ClientWidth, ClientHeight);
  pixels.Fill(White);
  DrawingSurface surface(pixels);
  PaintMixMemo memo;
  PictureReplay replay({surface, fuzz::SharedDiscs(), fuzz::CanvasRows}, memo);
  read.picture->ForEach([&](const StrokeRecord& record) { replay.ReplayRecord(record); });
  fuzz::Require(fuzz::SameRows(whole, pixels, ClientHeight), "a picture replayed record by record paints as replayed whole");
  return 0;
}
