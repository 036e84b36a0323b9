/*
 * Keeps a short list of paths in a text file, holding only the file's name in memory. Add takes
 * the list from Paths, edits it and hands it to Write, which replaces the whole file. With an
 * empty file name Paths gives nothing and Write succeeds without writing.
 */
#include "app/RecentPictures.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "files/AtomicWrite.h"
#include "files/ReadOnlyFile.h"
#include "files/XdgFolders.h"

namespace pelluma {
namespace {

constexpr std::size_t LargestList = 64 << 10;  // eight paths need far less

}  // namespace

RecentPictures::RecentPictures(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path RecentPictures::DefaultFile() {
  const std::filesystem::path config = ConfigFolder();
  return config.empty() ? config : config / "pelluma" / "recent-pictures";
}

std::vector<std::string> RecentPictures::Paths() const {
  std::vector<std::string> paths;
  if (file_.empty()) return paths;
  ReadOnlyFile file(file_);
  std::vector<std::uint8_t> bytes;
  if (!file.OpenStatus().Ok() || !file.ReadUpTo(bytes, LargestList).Ok()) return paths;
  std::string line;
  // The index runs one past the last byte, to end a last line that has no line break: in the five
  // bytes of "/a\n/b", i = 5 stores "/b".
  for (std::size_t i = 0; i <= bytes.size() && paths.size() < Most; ++i) {
    if (i < bytes.size() && bytes[i] != '\n') {
      line += char(bytes[i]);
      continue;
    }
    const bool absolute = !line.empty() && line[0] == '/' && line.find('\0') == std::string::npos;
    if (absolute && std::find(paths.begin(), paths.end(), line) == paths.end()) paths.push_back(line);
    line.clear();
  }
  return paths;
}

Status RecentPictures::Add(const std::string& path) {
  // A name with a line break cannot be kept one a line; nor can a relative one be found again.
  if (path.empty() || path[0] != '/' || path.find('\n') != std::string::npos) return Status::Success();
  std::vector<std::string> paths = Paths();
  // Erased before the insert, a path already listed moves to the front and pushes none out: a, b,
  // c becomes c, a, b.
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  paths.insert(paths.begin(), path);
  if (paths.size() > Most) paths.resize(Most);
  return Write(paths);
}

// The file stays, without lines.
Status RecentPictures::Clear() { return Write({}); }

Status RecentPictures::Write(const std::vector<std::string>& paths) const {
  if (file_.empty()) return Status::Success();
  std::string text;
  for (const std::string& p : paths) text += p + '\n';
  std::error_code ec;
  // ec is not looked at: the status returned is the write's.
  std::filesystem::create_directories(file_.parent_path(), ec);
  return WriteFileAtomically(file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace pelluma
