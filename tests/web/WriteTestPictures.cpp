// Writes the seeded random pictures 0 .. N-1 (painting/RandomPictures.h: every step kind, sizes 0
// to 255, watery and opaque, points off the window) as picture files random-K.qfo into a folder.
#include <filesystem>
#include <iostream>
#include <string>

#include "document/PictureFile.h"
#include "painting/RandomPictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_web_test_pictures FOLDER COUNT\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int count = std::stoi(argv[2]);
  std::filesystem::create_directories(folder);
  for (int k = 0; k < count; ++k) {
    const pelluma::test::RandomPicture random = pelluma::test::MakeRandomPicture(std::uint64_t(k));
    const std::filesystem::path path = folder / ("random-" + std::to_string(k) + ".qfo");
    if (const pelluma::Status written = pelluma::WritePicture(random.picture, path); !written.Ok()) {
      std::cerr << path.string() << ": " << written.Error() << '\n';
      return 1;
    }
  }
  return 0;
}
