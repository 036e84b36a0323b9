// Helpers of the document tests: a scratch folder, picture bytes put together by hand, and
// pictures filled without going through the recorder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/PictureDocument.h"

namespace pelluma::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelluma-document-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path path_;
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes FileContents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void PutFile(const std::filesystem::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian 16-bit words and single bytes, written out one by one.
class HandBytes {
 public:
  HandBytes& Word(int value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  HandBytes& Byte(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  // An item: its type, six paint bytes, then the given entries followed by EmptyCode.
  HandBytes& Item(int type, std::vector<int> six, std::vector<std::pair<int, int>> entries) {
    Word(type);
    for (int b : six) Byte(b);
    for (int i = 0; i < 2046; ++i) {
      const auto [x, y] = i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)]
                                                                : std::pair<int, int>{0xFEFF, 0xFEFF};
      Word(x).Word(y);
    }
    return *this;
  }
  Bytes Take() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
};

// Appends n records, each one marked by its index in entry 0.
inline void AppendNumberedRecords(PictureDocument& picture, int n) {
  PointBlock points;
  points.fill({static_cast<std::int16_t>(0xFEFF), static_cast<std::int16_t>(0xFEFF)});
  for (int i = 0; i < n; ++i) {
    const int index = picture.Count();
    points[0] = {static_cast<std::int16_t>(index % 4000), static_cast<std::int16_t>(index / 4000)};
    picture.Append(std::make_unique<StrokeRecord>(StrokePaint{0, 1, 2, 3, 4}, 4, points));
  }
}

}  // namespace pelluma::testing
