// libFuzzer target for the palette file as start-up reads it: the input is ./palette.pen, or
// with its first byte odd a link of that name to it (never followed). Whatever the bytes, the
// palette chosen is the one the decoder accepts, else the user's own with a notice, and a file
// refused is never the one to be written. The window with such a palette is palette_window's.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "app/PalettePlace.h"
#include "palette/PaletteFile.h"
#include "support/FuzzScratch.h"

namespace {

constexpr int MostTubes = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  // Only the two names below are ever made in the scratch folder, and start-up writes nothing:
  // a file of either name is written over in place, and the link is made or removed only when
  // the kind of input changes, which spares most runs two calls on the file system.
  const fuzz::ScratchInput scratch(/*emptied=*/false);
  static bool linkMade = false;
  const bool asLink = size > 0 && (data[0] & 1) != 0;
  if (linkMade != asLink) ::unlink(PaletteFileName);
  const char* const file = asLink ? "elsewhere.pen" : PaletteFileName;
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  fuzz::Require(fd >= 0 && ::write(fd, data, size) == static_cast<ssize_t>(size) && ::close(fd) == 0,
                "the palette file can be written");
  if (asLink && !linkMade) fuzz::Require(::symlink(file, PaletteFileName) == 0, "the link can be made");
  linkMade = asLink;

  const auto decoded = DecodePalette(data, size, MostTubes);
  const StartPalette start = ChooseStartPalette(MostTubes);
  if (decoded && !asLink) {
    fuzz::Require(start.Contents && EncodePalette(*start.Contents) == EncodePalette(*decoded),
                  "an accepted palette here is the one read");
    fuzz::Require(start.WritePath == PaletteFileName && start.Links == FollowLinks::No && start.Notice.empty(),
                  "an accepted palette here is written back here, never through a link, without a word");
    return 0;
  }
  // Refused: the user's own (there is none, so the defaults), said once, and this file left alone.
  fuzz::Require(!start.Contents, "a refused palette is not read");
  fuzz::Require(start.WritePath != PaletteFileName, "a refused palette is never written");
  fuzz::Require(!start.Notice.empty() && start.Notice.find("..") == std::string::npos,
                "a refused palette is told in one well-formed notice");
  return 0;
}
