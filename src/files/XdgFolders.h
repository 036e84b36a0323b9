// The user's folders by the XDG base directory rules: the variable when it holds an absolute
// path (relative ones are ignored, as the rules ask), else a folder under HOME.
#pragma once
#include <cstdlib>
#include <filesystem>

namespace pelluma {

// Empty when neither the variable nor HOME names an absolute folder.
inline std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& underHome) {
  const auto absolute = [](const char* name) -> std::filesystem::path {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
  };
  if (auto folder = absolute(variable); !folder.empty()) return folder;
  const std::filesystem::path home = absolute("HOME");
  return home.empty() ? home : home / underHome;
}

// $XDG_CONFIG_HOME, by default ~/.config.
inline std::filesystem::path ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
// $XDG_DATA_HOME, by default ~/.local/share.
inline std::filesystem::path DataFolder() {
  return XdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

}  // namespace pelluma
