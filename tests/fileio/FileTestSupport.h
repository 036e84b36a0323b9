// Helpers of the file hardening tests: whole-file bytes, numbered pictures, special files made
// in the scratch folder, and every writer of the program behind one signature.
#pragma once
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "image/ImageWriter.h"
#include "document/PictureFile.h"
#include "palette/PaletteFile.h"

namespace pelluma::fileio {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline Bytes Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture of n records, record i marked by i in its first entry.
inline PictureDocument NumberedPicture(int n, int mark = 0) {
  PictureDocument picture;
  PointBlock points;
  points.fill({static_cast<std::int16_t>(0xFEFF), static_cast<std::int16_t>(0xFEFF)});
  for (int i = 0; i < n; ++i) {
    points[0] = {static_cast<std::int16_t>(i % 4000), static_cast<std::int16_t>(mark)};
    picture.Append(std::make_unique<StrokeRecord>(StrokePaint{0, 1, 2, 3, 4}, 4, points));
  }
  return picture;
}

// The names in a folder, sorted.
inline std::vector<std::string> NamesIn(const fs::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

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

}  // namespace pelluma::fileio
