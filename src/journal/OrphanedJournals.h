// Journals left by windows that are no longer running, found by their free locks, and what
// start-up does with one: read it back, move it aside, or remove it once recovered.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/JournalFiles.h"
#include "journal/JournalFormat.h"

namespace pelluma {

// The journals in `folder` whose owner is gone (no open file holds their lock), oldest name
// first. Journals of running windows are never listed.
std::vector<std::filesystem::path> FindOrphanedJournals(const std::filesystem::path& folder);

// An orphan whose lock this process now holds, so that no other starting window takes it too.
class ClaimedJournal {
 public:
  // nullopt when the journal has gone or its lock is held (another window claimed it first).
  static std::optional<ClaimedJournal> Claim(const std::filesystem::path& path);

  const std::filesystem::path& Path() const { return path_; }
  // Whether the journal is the user's own and no one else's to change (CheckJournalFile).
  Status Trusted() const { return CheckJournalFile(file_.Get(), path_); }
  // Reads the whole file and rebuilds its picture; never throws.
  JournalReadResult Read() const;
  // "Set aside": the journal keeps its contents under a dated name in the same folder; the new
  // path. The claim ends either way.
  Expected<std::filesystem::path> SetAside();
  // After a recovery, once the picture is safe in the window's own journal (a journal that lost
  // a step is set aside instead: what could not be read is still in it).
  bool Remove();

 private:
  ClaimedJournal(std::filesystem::path path, FileHandle file) : path_(std::move(path)), file_(std::move(file)) {}
  std::filesystem::path path_;
  FileHandle file_;
};

// Reads a journal by its name, set aside or not, without claiming it (as pelluma-cli recover
// does); never throws.
JournalReadResult ReadJournalFile(const std::filesystem::path& path);

// "1 stroke", "2 strokes".
std::string StrokesText(int count);

// The question the start-up box asks for a recovered picture.
std::string RecoveryQuestion(const RecoveredPicture& recovered);

}  // namespace pelluma
