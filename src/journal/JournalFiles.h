// Where journals live and how their files are named, opened, locked and moved aside. Every
// file of the state folder is opened without following links and closed on exec.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "files/Status.h"

namespace pelluma {

// $XDG_STATE_HOME/pelluma, or ~/.local/state/pelluma when it is unset or not absolute.
std::filesystem::path JournalFolder();

// Creates the folder (and missing parents) with mode 0700; refuses one that is there but not
// private (see CheckJournalFolder).
Status EnsureJournalFolder(const std::filesystem::path& folder);

// A journal names a file that Save replaces, so, as ssh and gpg do with their files, only a
// folder and journals of the user's own that no one else can write are trusted. A missing folder
// is fine; otherwise the reason, as a sentence.
Status CheckJournalFolder(const std::filesystem::path& folder);
Status CheckJournalFile(int fd, const std::filesystem::path& path);

// A journal of a running window is "window-*.journal"; one being made starts with a dot; one
// set aside starts with "set-aside-". Only the first kind is ever offered back.
bool IsLiveJournalName(const std::string& fileName);
std::filesystem::path NewJournalPath(const std::filesystem::path& folder);
// The name a journal has while it is being made, before it is renamed to `path`.
std::filesystem::path JournalBeingMadePath(const std::filesystem::path& path);
// Forces a folder's entries (a new or renamed name) to the disk.
void SyncFolder(const std::filesystem::path& folder);

// An open file descriptor, closed with its owner (which also drops a lock held through it).
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() { Reset(); }
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  int Release();
  void Reset();

 private:
  int fd_ = -1;
};

// Opens `path` (never through a link) and takes its exclusive lock without waiting. Empty when
// the file is missing, is not a regular file, or another open file holds the lock; and empty
// when the name was removed or replaced before the lock was had (its owner ended it).
FileHandle OpenLocked(const std::filesystem::path& path, bool forWriting);

// Moves a journal to "set-aside-DATE-TIME-NAME" in its folder, replacing nothing; the new path.
Expected<std::filesystem::path> SetJournalAside(const std::filesystem::path& path);

}  // namespace pelluma
