// The window thread only copies what changed and queues it; the writer thread encodes,
// appends and syncs whole batches, so a burst of strokes costs one fdatasync.
#include "journal/RecoveryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pelluma {
namespace {

std::string WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrnoText(errno);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

void Unlink(const std::filesystem::path& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace

RecoveryJournal::RecoveryJournal(std::filesystem::path folder)
    : folder_(std::move(folder)), writer_([this] { WriterLoop(); }) {}

RecoveryJournal::~RecoveryJournal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void RecoveryJournal::Record(const PictureDocument& picture, const PointRecorder& recorder,
                             const std::string& fileName, bool untitled) {
  const PictureName name{fileName, untitled};
  bool restart = false;
  {
    std::lock_guard lock(mutex_);
    restart = restartWanted_;
    restartWanted_ = false;
  }
  Step step;
  // A picture with fewer records than were sent is another picture: begin afresh with it.
  step.Begin = !started_ || restart || picture.Count() < recordsSent_;
  if (step.Begin) {
    step.BaseCapacity = picture.Capacity();
    step.GrowthStep = picture.GrowthStep();
    step.Name = name;
  } else {
    step.FirstIndex = recordsSent_;
    if (name != nameSent_) step.Name = name;
  }
  step.Records.reserve(static_cast<std::size_t>(picture.Count() - step.FirstIndex));
  for (int i = step.FirstIndex; i < picture.Count(); ++i) step.Records.push_back(picture.Record(i));
  step.RecordCount = picture.Count();
  step.Capacity = picture.Capacity();
  step.Pending = CapturePending(recorder);
  started_ = true;
  recordsSent_ = picture.Count();
  nameSent_ = name;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(step));
    ++queued_;
  }
  wake_.notify_one();
}

void RecoveryJournal::End() {
  std::unique_lock lock(mutex_);
  finished_ += queue_.size();
  queue_.clear();
  endWanted_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return !endWanted_; });
  restartWanted_ = false;
  started_ = false;
  recordsSent_ = 0;
}

bool RecoveryJournal::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  done_.wait(lock, [&] { return finished_ >= target; });
  const bool ok = !failedSinceFlush_;
  failedSinceFlush_ = false;
  return ok;
}

std::optional<std::string> RecoveryJournal::TakeFailure() {
  std::lock_guard lock(mutex_);
  auto failure = std::move(failure_);
  failure_.reset();
  return failure;
}

std::filesystem::path RecoveryJournal::CurrentPath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

void RecoveryJournal::SetPath(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  path_ = path;
}

void RecoveryJournal::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || endWanted_ || !queue_.empty(); });
    if (endWanted_) {
      lock.unlock();
      // Removed while the lock is still held, so that no starting window can claim it.
      Unlink(current_.Path);
      current_ = OpenFile{};
      broken_ = false;
      lock.lock();
      path_.clear();
      endWanted_ = false;
      done_.notify_all();
      continue;
    }
    if (queue_.empty()) break;  // stopping, with everything written
    std::deque<Step> batch;
    batch.swap(queue_);
    lock.unlock();
    const std::string error = WriteBatch(batch);
    lock.lock();
    finished_ += batch.size();
    if (!error.empty()) {
      // Told once when writing starts to fail, not again at every stroke while it goes on failing.
      if (!failing_) failure_ = "The recovery journal cannot be written: " + error + ". Save the picture to keep it safe.";
      failing_ = true;
      failedSinceFlush_ = true;
      restartWanted_ = true;
    } else {
      failing_ = false;
    }
    done_.notify_all();
  }
}

std::string RecoveryJournal::WriteBatch(std::deque<Step>& batch) {
  // A fresh file replaces the old one only once it is on disk.
  OpenFile previous;
  std::string error;
  std::vector<std::uint8_t> bytes;
  for (const Step& step : batch) {
    if (step.Begin) {
      if (previous.File.IsOpen())
        Unlink(std::exchange(current_, OpenFile{}).Path);  // begun and replaced within one batch
      else
        previous = std::exchange(current_, OpenFile{});
      error = StartFile();
      if (!error.empty()) break;
      broken_ = false;
    } else if (broken_ || !current_.File.IsOpen()) {
      continue;  // the file this step continues could not be written; a fresh one will follow
    }
    bytes.clear();
    EncodeStep(step, bytes);
    error = WriteAll(current_.File.Get(), bytes.data(), bytes.size());
    if (!error.empty()) break;
    current_.Written += bytes.size();
  }
  if (error.empty() && current_.File.IsOpen() && ::fdatasync(current_.File.Get()) != 0) error = ErrnoText(errno);
  if (error.empty()) {
    current_.GoodSize = current_.Written;
    Unlink(previous.Path);
    SetPath(current_.Path);
    return {};
  }
  // Keep what reached the disk before: the previous file if a fresh one failed, else this
  // file cut back to its last whole batch.
  broken_ = true;
  if (previous.File.IsOpen()) {
    Unlink(current_.Path);
    current_ = std::move(previous);
  }
  if (current_.File.IsOpen() && ::ftruncate(current_.File.Get(), static_cast<off_t>(current_.GoodSize)) == 0) {
    ::lseek(current_.File.Get(), static_cast<off_t>(current_.GoodSize), SEEK_SET);
    current_.Written = current_.GoodSize;
  }
  SetPath(current_.Path);
  return error;
}

void RecoveryJournal::EncodeStep(const Step& step, std::vector<std::uint8_t>& out) {
  if (step.Begin)
    AppendBeginFrame(out, current_.Serial++, *step.Name, step.BaseCapacity, step.GrowthStep, step.RecordCount);
  else if (step.Name)
    AppendNameFrame(out, current_.Serial++, *step.Name);
  for (std::size_t i = 0; i < step.Records.size(); ++i)
    AppendRecordFrame(out, current_.Serial++, step.FirstIndex + static_cast<int>(i), step.Records[i]);
  AppendStateFrame(out, current_.Serial++, step.RecordCount, step.Capacity, step.Pending);
}

std::string RecoveryJournal::StartFile() {
  if (std::string e = EnsureJournalFolder(folder_); !e.empty()) return e;
  std::string reason;
  // A starting window clears away unlocked half-made files; a rare race with it is retried.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::filesystem::path path = NewJournalPath(folder_);
    const std::filesystem::path making = JournalBeingMadePath(path);
    FileHandle file(::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) return "cannot create " + Quoted(making) + ": " + ErrnoText(errno);
    std::vector<std::uint8_t> header;
    AppendJournalHeader(header);
    // Named only once it is locked and has its header, so no one sees it unowned or empty.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
      reason = ErrnoText(errno);
    } else if (reason = WriteAll(file.Get(), header.data(), header.size()); reason.empty()) {
      if (::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(folder_);
        current_ = OpenFile{std::move(file), path, 0, header.size(), 0};
        return {};
      }
      reason = ErrnoText(errno);
    }
    Unlink(making);
  }
  return "cannot create a journal in " + Quoted(folder_) + ": " + reason;
}

}  // namespace pelluma
