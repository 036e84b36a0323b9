// Files in tests: a scratch folder that is the current directory while a test runs, a file's
// bytes read and written whole, and a folder's names. Header-only and free of GoogleTest, so that
// tests without the window and the benchmarks use it too.
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace pelluma::test {

// The names of the entries in a folder, sorted.
inline std::vector<std::string> SortedNames(const std::filesystem::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh empty folder under the temporary folder, removed with everything in it at the end,
// also what was made read-only in it.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "pelluma-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder " + pattern);
    path_ = pattern;
  }
  ~TemporaryFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
      if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh empty folder, made the current directory for the life of the object: the program
// reads and writes a palette file in the current directory, and a test's relative names land
// here. A second fresh folder is the user's configuration and state (XDG_CONFIG_HOME and
// XDG_STATE_HOME), so that no test reads or leaves a palette in a real home. At the end the
// previous directory and variables are restored and both folders removed with everything in
// them, also what a test made read-only. So the windows of a test keep their recovery journals
// in its own state folder, find no one else's, and leave nothing among the test's own files.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) {
      const char* old = ::getenv(name);
      savedVariables_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    }
    ::setenv("XDG_CONFIG_HOME", (home_.Path() / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home_.Path() / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_.Path() / "data").c_str(), 1);  // the desktop's recently used files
    std::filesystem::current_path(path_.Path());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    for (const auto& [name, value] : savedVariables_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }  // then both folders go
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_.Path(); }
  // The palette a window started here without a palette.pen of its own uses.
  std::filesystem::path UserPalette() const { return home_.Path() / "config" / "pelluma" / "palette.pen"; }
  // XDG_STATE_HOME while the folder lives; the journals are in its "pelluma" folder.
  std::filesystem::path StateHome() const { return home_.Path() / "state"; }
  // XDG_DATA_HOME while the folder lives.
  std::filesystem::path DataHome() const { return home_.Path() / "data"; }
  // The list of recent pictures a window started here keeps.
  std::filesystem::path RecentList() const { return home_.Path() / "config" / "pelluma" / "recent-pictures"; }
  std::filesystem::path operator/(const std::string& name) const { return path_.Path() / name; }
  // The names of the entries in the folder, sorted.
  std::vector<std::string> Names() const { return SortedNames(Path()); }

 private:
  TemporaryFolder path_;
  TemporaryFolder home_;
  std::filesystem::path previous_;
  std::vector<std::pair<const char*, std::optional<std::string>>> savedVariables_;
};

// A name as the window keeps a picture's name: absolute, from the current directory.
inline std::string Absolute(const std::filesystem::path& name) { return std::filesystem::absolute(name).string(); }

using Bytes = std::vector<std::uint8_t>;

// The whole file; empty when it cannot be read.
inline Bytes FileContents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void PutFile(const std::filesystem::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pelluma::test
