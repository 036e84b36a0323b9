// Reading a file's first bytes and replacing a file atomically, with failures told as
// sentences fit for a message box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pelluma {

// Writes a temporary file in the same folder, flushes it to disk and renames it over the
// file, so that readers see the old contents or the new ones, never a part. The temporary
// file is removed on failure. Returns an empty string on success, else the reason.
std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  const std::string& OpenError() const { return openError_; }  // empty when open
  // Appends bytes until `into` holds `total` bytes or the file ends; the reason on failure.
  std::string ReadUpTo(std::vector<std::uint8_t>& into, std::size_t total);

 private:
  int fd_ = -1;
  std::string openError_;
};

}  // namespace pelluma
