// Helpers of the file hardening tests: special files made in the scratch folder, and every writer
// of the program behind one signature (file bytes, folder names and numbered pictures: support/).
#pragma once
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/PictureFile.h"
#include "image/ImageWriter.h"
#include "palette/PaletteFile.h"
#include "support/NumberedPictures.h"
#include "support/TestFiles.h"

namespace pelluma::test {

namespace fs = std::filesystem;

inline bool MakeFifo(const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }
// A private character device node in the scratch folder (the numbers of the null device, so
// that nothing could be harmed even if it were opened); false without the right to make one.
inline bool MakeDeviceNode(const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }

inline mode_t KindOf(const fs::path& p) {
  struct stat info {};
  return ::lstat(p.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Each writer of the program, with the extension its files take.
struct Writer {
  const char* name;
  const char* extension;
  std::function<Status(const fs::path&)> write;
};

inline const std::vector<Writer>& AllWriters() {
  static const std::vector<Writer> writers = {
      {"picture", ".qfo", [](const fs::path& p) { return WritePicture(NumberedPicture(2), p); }},
      {"palette", ".pen", [](const fs::path& p) { return WritePaletteFile(p, {}); }},
      {"png image", ".png", [](const fs::path& p) { return WriteImage(p, PixelArray(16, 8), 8); }},
      {"ppm image", ".ppm", [](const fs::path& p) { return WriteImage(p, PixelArray(16, 8), 8); }},
  };
  return writers;
}

}  // namespace pelluma::test
