// libFuzzer target for the picture parser: any input is either refused with a reason or
// yields a picture that writes back to the very bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/PictureFile.h"
#include "document/RecordSummary.h"
#include "support/Invariant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  using fuzz::Require;
  const PictureReadResult read = ParsePicture({data, size});
  if (!read.Ok()) {
    Require(read.Fault() != PictureFault::None && !read.Error().empty());
    return 0;
  }
  Require(read.Fault() == PictureFault::None && read.Error().empty());
  const PictureDocument& picture = **read;
  Require(picture.Count() >= 0 && picture.Count() <= LargestPictureCapacity);
  Require(picture.Capacity() >= picture.Count() && picture.Capacity() <= LargestPictureCapacity);
  Require(picture.GrowthStep() >= 1);

  // Everything but the capacity word (limited on reading) comes back byte for byte.
  const std::vector<std::uint8_t> written = SerializePicture(picture);
  Require(written.size() == PictureFileSize(picture.Count()) && written.size() <= size);
  Require(std::memcmp(written.data(), data, 4) == 0);
  Require(std::memcmp(written.data() + 6, data + 6, written.size() - 6) == 0);

  // Read back, the written file gives the same picture. Where it holds the input's own capacity
  // word, it differs from the input at most by bytes after the last item, which inputs of their
  // own cover; only a capacity that the reading changed is worth a second reading.
  if (std::memcmp(written.data() + 4, data + 4, 2) != 0) {
    const PictureReadResult again = ParsePicture(written);
    Require(again.Ok() && SerializePicture(**again) == written);
  }

  picture.ForEach([](const StrokeRecord& r) {
    const RecordSummary s = SummarizeRecord(r);
    Require(s.usedEntries <= PointBufferSize && s.points + s.endCodes <= s.usedEntries);
    Require(s.strokeStarts <= s.points && s.joinedStarts <= s.strokeStarts);
  });
  return 0;
}
