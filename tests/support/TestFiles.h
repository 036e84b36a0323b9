// Files in tests: a scratch folder that is the current directory while a test runs, and a
// file's bytes read and written whole. Header-only, so that tests without the window use it too.
#pragma once
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace pelluma::testing {

// A fresh empty folder, made the current directory for the life of the object: the program
// reads and writes its palette file in the current directory, and a test's relative names land
// here. At the end the previous directory is restored and the folder removed with everything in
// it, also what a test made read-only. While it lives, XDG_STATE_HOME is a second fresh folder
// beside it, so that the windows of a test keep their recovery journals there, find no one
// else's, and leave nothing among the test's own files.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    path_ = MakeFolder("pelluma-test-XXXXXX");
    stateHome_ = MakeFolder("pelluma-state-XXXXXX");
    std::filesystem::current_path(path_);
    if (const char* old = std::getenv("XDG_STATE_HOME")) previousStateHome_ = old;
    ::setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
  }
  ~ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (previousStateHome_)
      ::setenv("XDG_STATE_HOME", previousStateHome_->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(stateHome_, ignored);
    fs::current_path(previous_, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
      if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // XDG_STATE_HOME while the folder lives; the journals are in its "pelluma" folder.
  const std::filesystem::path& StateHome() const { return stateHome_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names of the entries in the folder, in no particular order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  static std::filesystem::path MakeFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder " + pattern);
    return pattern;
  }

  std::filesystem::path path_;
  std::filesystem::path stateHome_;
  std::filesystem::path previous_;
  std::optional<std::string> previousStateHome_;
};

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

}  // namespace pelluma::testing
