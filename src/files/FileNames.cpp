/*
 * Plain text work on names: nothing here touches the disk, so whether a file exists plays no part
 * in the results.
 */
#include "files/FileNames.h"

#include <algorithm>
#include <cctype>

namespace pelluma {

std::string DefaultExtensionOf(std::string_view dialogText) {
  const std::string name = std::filesystem::path(std::string(dialogText)).filename().string();
  // Only the last dot counts, so "a.tar.gz" gives ".gz"; dots in folder names were dropped with
  // the folders.
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::optional<std::string> SaveNameFor(std::string_view typed, std::string_view extension) {
  const auto sameLetters = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  // The size test comes first because the subtraction would otherwise step before the start of
  // `typed`.
  const bool endsInIt =
      typed.size() >= extension.size() &&
      std::equal(extension.begin(), extension.end(), typed.end() - std::ptrdiff_t(extension.size()), sameLetters);
  // With ".qfo", the text ".QFO" is refused, "a.QFO" is kept as typed and "a" becomes "a.qfo".
  if (typed.empty() || (endsInIt && typed.size() == extension.size())) return std::nullopt;
  std::string name(typed);
  if (!endsInIt) name += extension;
  return name;
}

std::string FileLabel(const std::filesystem::path& path) {
  // The name says which file it is; a long path would push the reason out of sight.
  const std::string name = path.has_filename() ? path.filename().string() : path.string();
  return '"' + name + '"';
}

std::string AboutFile(const std::filesystem::path& path, std::string_view reason) {
  std::string text = FileLabel(path);
  text += ": ";
  text += reason;
  return text;
}

}  // namespace pelluma
