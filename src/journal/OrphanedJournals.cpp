// Finding, claiming and reading the journals of ended windows.
#include "journal/OrphanedJournals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/FileReason.h"
#include "files/ReadOnlyFile.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

// Far above the largest journal the program writes (16380 records of 8 KB and their steps).
constexpr std::uint64_t LargestJournalFile = 1ull << 30;
// The part read at a time: the frames are applied as they come, so that the journal's bytes
// are never all held beside the picture they make.
constexpr std::size_t ReadStep = 1 << 20;

std::string CannotRead(const std::string& why) { return "The recovery journal cannot be read: " + why + "."; }

// The whole file handed to `decoder`, part by part, until it wants no more.
Status ReadAll(int fd, JournalDecoder& decoder) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Status::Failure(CannotRead(Reason(errno)));
  if (static_cast<std::uint64_t>(st.st_size) > LargestJournalFile)
    return Status::Failure(CannotRead("the file is too large to be a journal"));
  const auto size = static_cast<std::size_t>(st.st_size);
  std::vector<std::uint8_t> part(std::min(size, ReadStep));
  for (std::size_t have = 0; have < size;) {
    const ssize_t n = ::pread(fd, part.data(), std::min(part.size(), size - have), static_cast<off_t>(have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Failure(CannotRead(Reason(errno)));
    if (n == 0) break;  // shorter than it was a moment ago: read what is there
    have += static_cast<std::size_t>(n);
    if (!decoder.Take(std::span(part).first(static_cast<std::size_t>(n)))) break;
  }
  return Status::Success();
}

// `read` (which hands the file's bytes to the decoder it is given) and the decoding.
template <typename Read>
JournalReadResult ReadAndDecode(Read&& read) {
  try {
    JournalDecoder decoder;
    if (Status status = read(decoder); !status.Ok()) return {JournalFault::Unreadable, status.Error()};
    return decoder.Finish();
  } catch (const std::bad_alloc&) {
    return {JournalFault::Unreadable, "The recovery journal is too large to read into memory."};
  }
}

// What the recovery question says of steps the journal lost, or nothing.
std::string LostStepsClause(const RecoveredPicture& recovered) {
  // A torn last write loses one step: a stroke (or a take-back) the journal could not keep.
  if (recovered.LostLastStep) return std::string(Text(TextId::RecoverLostLastStroke));
  if (!recovered.Damaged) return {};
  // Damage loses every step after it; counted when the frames after it allow. Fewer strokes
  // than recovered (undone after the damage) are steps lost all the same.
  if (!recovered.UnreadStrokes) return std::string(Text(TextId::RecoverUnreadSome));
  if (*recovered.UnreadStrokes <= 0) return std::string(Text(TextId::RecoverUnreadSteps));
  return Text(TextId::RecoverUnreadStrokes, {StrokesText(*recovered.UnreadStrokes)});
}

}  // namespace

std::vector<std::filesystem::path> FindOrphanedJournals(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // A journal whose maker ended before naming it holds no more than a header.
    if (name.starts_with(".window-") && name.ends_with(".journal.new")) {
      if (OpenLocked(entry.path(), false).IsOpen()) ::unlink(entry.path().c_str());
      continue;
    }
    if (IsLiveJournalName(name) && OpenLocked(entry.path(), false).IsOpen()) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<ClaimedJournal> ClaimedJournal::Claim(const std::filesystem::path& path) {
  FileHandle file = OpenLocked(path, false);
  if (!file.IsOpen()) return std::nullopt;
  return ClaimedJournal(path, std::move(file));
}

JournalReadResult ClaimedJournal::Read() const {
  return ReadAndDecode([&](JournalDecoder& decoder) { return ReadAll(file_.Get(), decoder); });
}

JournalReadResult ReadJournalFile(const std::filesystem::path& path) {
  ReadOnlyFile file(path);
  if (!file.OpenStatus().Ok()) return {JournalFault::Unreadable, file.OpenStatus().Error()};
  return ReadAndDecode([&](JournalDecoder& decoder) {
    std::vector<std::uint8_t> part;
    for (std::uint64_t had = 0;; had += part.size()) {
      part.clear();
      if (Status read = file.ReadUpTo(part, ReadStep); !read.Ok()) return read;
      if (had + part.size() > LargestJournalFile)
        return Status::Failure("The file is too large to be a recovery journal.");
      if (part.empty() || !decoder.Take(part)) return Status::Success();
    }
  });
}

Expected<std::filesystem::path> ClaimedJournal::SetAside() {
  auto moved = SetJournalAside(path_);
  file_.Reset();
  return moved;
}

bool ClaimedJournal::Remove() {
  const bool removed = ::unlink(path_.c_str()) == 0;
  file_.Reset();
  return removed;
}

std::string RecoveryQuestion(const RecoveredPicture& recovered) {
  const std::filesystem::path file(recovered.Name.FileName);
  std::string name(Text(TextId::Untitled));
  if (!recovered.Name.Untitled) {
    // A name kept relative by an earlier version could be any folder's file: it is not saved to unasked.
    name = file.is_absolute()
               ? Text(TextId::RecoverNameInFolder, {file.filename().string(), file.parent_path().string()})
               : Text(TextId::RecoverNameUnknownFolder, {file.filename().string()});
  }
  return Text(TextId::RecoverQuestion, {name, StrokesText(recovered.StrokeCount), LostStepsClause(recovered)});
}

std::string StrokesText(int count) { return std::to_string(count) + (count == 1 ? " stroke" : " strokes"); }

}  // namespace pelluma
