// The names the file commands give: a picture's name as the window keeps it, and the extensions
// their dialogs start from.
#pragma once
#include <filesystem>
#include <string>

namespace pelluma {

inline constexpr const char* PictureExtension = ".qfo";
inline constexpr const char* ImageExtension = ".png";
inline constexpr const char* FilmExtension = ".webp";

// A picture's name as the window keeps it: absolute, so that the journal and a later Save name
// the same file whatever the current directory of the process that recovers it.
inline std::string AbsoluteName(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

}  // namespace pelluma
