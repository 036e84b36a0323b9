// The window thread copies what changed and, while the writer thread is idle, writes it into
// the file itself (a few KB into the page cache: tens of microseconds), so a finished stroke is
// safe from a kill when its button is released; otherwise it queues it and the writer appends
// whole batches at once. The sync thread syncs them, so a burst of strokes costs one fdatasync
// and no step waits for an earlier sync. A step holds the records it writes shared with the
// picture, so whatever the window does to its picture next (strokes, a take-back, another
// picture) cannot reach what is being written; only a stroke finished before the writer is done
// with a Restart's picture waits for it.
#include "journal/RecoveryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/FileNames.h"
#include "files/FileReason.h"
#include "files/WriteAll.h"

namespace pelluma {
namespace {

// A fresh file of a picture this small (a new or small picture, or the start) is begun by
// Record itself: creating it and writing a few tens of KB cost about as much as a stroke's step.
constexpr std::size_t DirectBeginRecords = 4;

// A large step is written in pieces of this size (about 128 records).
constexpr std::size_t WritePieceBytes = 1 << 20;

void Unlink(const std::filesystem::path& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace

RecoveryJournal::RecoveryJournal(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (SingleThread) return;
  writer_ = std::thread([this] { WriterLoop(); });
  syncer_ = std::thread([this] { SyncLoop(); });
}

template <class Ready>
bool RecoveryJournal::Await(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Ready ready) {
  if (SingleThread) return ready();
  wake.wait(lock, ready);
  return true;
}

template <class Ready>
void RecoveryJournal::AwaitDone(std::unique_lock<std::mutex>& lock, Ready ready) {
  if (SingleThread) {
    lock.unlock();
    WorkHere();
    lock.lock();
  }
  done_.wait(lock, ready);
}

void RecoveryJournal::WorkHere() {
  if (!SingleThread) return;
  WriterLoop();
  SyncLoop();
}

RecoveryJournal::~RecoveryJournal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  {
    std::lock_guard lock(mutex_);
    syncStop_ = true;
  }
  syncWake_.notify_one();
  if (syncer_.joinable()) syncer_.join();
  WorkHere();
  // A Restart's file that never had a step is no journal.
  if (!current_.PendingName.empty()) Unlink(current_.Path);
}

RecoveryJournal::Step RecoveryJournal::NextStep(const PictureDocument& picture, const PointRecorder& recorder,
                                                const PictureName& name, const JournalPalette* palette, bool begin) {
  Step step;
  step.Begin = begin;
  if (step.Begin) {
    step.BaseCapacity = picture.Capacity();
    step.GrowthStep = picture.GrowthStep();
    step.Name = name;
  } else {
    step.FirstIndex = recordsSent_;
    step.Truncate = truncate_;
    if (name != nameSent_) step.Name = name;
  }
  if (palette && (step.Begin || paletteSent_ != *palette)) step.Palette = *palette;
  if (palette) paletteSent_ = *palette;
  truncate_ = false;
  step.Records = picture.ShareRecords(step.FirstIndex);
  step.RecordCount = picture.Count();
  step.Capacity = picture.Capacity();
  step.Pending = CapturePending(recorder);
  started_ = true;
  recordsSent_ = picture.Count();
  nameSent_ = name;
  return step;
}

void RecoveryJournal::RecordsReplaced(int first) {
  if (!started_ || first >= recordsSent_) return;
  recordsSent_ = std::max(first, 0);
  truncate_ = true;
}

void RecoveryJournal::Record(const PictureDocument& picture, const PointRecorder& recorder, const std::string& fileName,
                             bool untitled, const JournalPalette* palette) {
  bool restart = false;
  {
    std::unique_lock lock(mutex_);
    // Into the file a Restart makes ready, before this returns: a kill just after the first
    // stroke after a save then finds it in a journal, not only the picture saved.
    AwaitDone(lock, [this] { return !restartPending_; });
    restart = restartWanted_;
    restartWanted_ = false;
  }
  // A picture with fewer records than were sent is another picture: begin afresh with it.
  Step step = NextStep(picture, recorder, PictureName{fileName, untitled}, palette,
                       !started_ || restart || picture.Count() < recordsSent_);
  std::unique_lock lock(mutex_);
  ++queued_;
  // An empty queue with a free file: every earlier step is in the file. The file mutex is only
  // tried here; waiting for it under mutex_ would stall the writer's hand-over.
  std::unique_lock file(fileMutex_, std::defer_lock);
  const bool large = step.Begin && step.Records.size() > DirectBeginRecords;
  if (large || !queue_.empty() || !file.try_lock()) {
    queue_.push_back(std::move(step));
    lock.unlock();
    wake_.notify_one();
    WorkHere();
    return;
  }
  lock.unlock();
  std::deque<Step> batch;
  batch.push_back(std::move(step));
  BatchResult written = WriteBatch(batch);
  file.unlock();
  lock.lock();
  HandOver(std::move(written));
  lock.unlock();
  WorkHere();
}

void RecoveryJournal::End() { Stop(false); }

void RecoveryJournal::Stop(bool removeLater) {
  std::unique_lock lock(mutex_);
  finished_ += queue_.size();
  queue_.clear();
  endWanted_ = true;
  removeLater_ = removeLater;
  stopWriting_ = true;
  wake_.notify_one();
  AwaitDone(lock, [this] { return !endWanted_; });
  restartWanted_ = false;
  restartPending_ = false;
  started_ = false;
  recordsSent_ = 0;
}

void RecoveryJournal::Restart(const PictureDocument& picture, const PointRecorder& recorder,
                              const std::string& fileName, bool untitled, const JournalPalette* palette) {
  Stop(true);
  Step step = NextStep(picture, recorder, PictureName{fileName, untitled}, palette, true);
  step.Unnamed = true;
  {
    std::lock_guard lock(mutex_);
    ++queued_;
    queue_.push_back(std::move(step));
    restartPending_ = true;
  }
  wake_.notify_one();
  WorkHere();
}

bool RecoveryJournal::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = queued_;
  AwaitDone(lock, [&] { return finished_ >= target; });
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
  std::lock_guard file(fileMutex_);
  return current_.PendingName.empty() ? current_.Path : std::filesystem::path();
}

void RecoveryJournal::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!Await(wake_, lock, [this] { return stop_ || endWanted_ || !queue_.empty(); })) return;
    if (endWanted_) {
      EndFile(removeLater_, lock);
      stopWriting_ = false;
      endWanted_ = false;
      done_.notify_all();
      continue;
    }
    if (queue_.empty()) break;  // stopping, with everything written
    std::deque<Step> batch;
    batch.swap(queue_);
    std::unique_lock file(fileMutex_);
    lock.unlock();
    BatchResult written = WriteBatch(batch);
    file.unlock();
    lock.lock();
    HandOver(std::move(written));
    if (std::any_of(batch.begin(), batch.end(), [](const Step& step) { return step.Unnamed; })) {
      restartPending_ = false;
      done_.notify_all();
    }
    // The records go back to the picture alone (or with it) outside the lock.
    lock.unlock();
    batch.clear();
    lock.lock();
  }
}

void RecoveryJournal::EndFile(bool removeLater, std::unique_lock<std::mutex>& lock) {
  std::unique_lock file(fileMutex_);
  lock.unlock();
  OpenFile ended = std::exchange(current_, OpenFile{});
  broken_ = false;
  // Hidden under the name of a file being made, which no start offers back and whose lock it
  // keeps until the sync thread has removed it; a start after a kill before that sweeps it away.
  bool hidden = removeLater && ended.File.IsOpen() && !ended.Path.empty();
  if (hidden && ended.PendingName.empty()) {
    const std::filesystem::path hiding = JournalBeingMadePath(ended.Path);
    hidden = ::renameat2(AT_FDCWD, ended.Path.c_str(), AT_FDCWD, hiding.c_str(), RENAME_NOREPLACE) == 0;
    if (hidden) ended.Path = hiding;
  }
  // Removed while the lock is still held, so that no starting window can claim it.
  if (!hidden) Unlink(std::exchange(ended, OpenFile{}).Path);
  file.unlock();
  lock.lock();
  if (!hidden) return;
  ++queued_;
  SyncJob job;
  job.Replaced = std::move(ended);
  job.Steps = 1;
  syncJobs_.push_back(std::move(job));
  syncWake_.notify_one();
}

void RecoveryJournal::HandOver(BatchResult written) {
  if (!written.Error.empty()) {
    finished_ += written.Steps;
    Failed(written.Error, written.Job.Batch);
    done_.notify_all();
    return;
  }
  written.Job.Steps = written.Steps;
  syncJobs_.push_back(std::move(written.Job));
  syncWake_.notify_one();
}

void RecoveryJournal::Failed(const std::string& error, std::uint64_t batch) {
  failedBatch_ = std::max(failedBatch_, batch);
  // Told once when writing starts to fail, not again at every stroke while it goes on failing.
  if (!failing_)
    failure_ = "The recovery journal cannot be written: " + AsSentence(error) + " Save the picture to keep it safe.";
  failing_ = true;
  failedSinceFlush_ = true;
  restartWanted_ = true;
}

void RecoveryJournal::SyncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!Await(syncWake_, lock, [this] { return syncStop_ || !syncJobs_.empty(); })) return;
    if (syncJobs_.empty()) break;  // stopping, with everything synced
    SyncJob job = std::move(syncJobs_.front());
    syncJobs_.pop_front();
    lock.unlock();
    std::string error;
    if (job.File.IsOpen() && ::fdatasync(job.File.Get()) != 0) error = AboutFile(job.Path, Reason(errno) + ".");
    if (job.NewName) SyncFolder(folder_);
    // The replaced file goes either way: its successor's steps are written, so a kill still
    // finds them, and a failure starts a fresh file.
    Unlink(job.Replaced.Path);
    const std::uint64_t steps = job.Steps, batch = job.Batch;
    const bool wrote = job.Wrote;
    job = SyncJob{};  // the locks go only once the names have
    lock.lock();
    finished_ += steps;
    if (!error.empty())
      Failed(error, batch);
    else if (wrote && batch > failedBatch_)
      failing_ = false;  // the journal works again
    done_.notify_all();
  }
}

RecoveryJournal::BatchResult RecoveryJournal::WriteBatch(const std::deque<Step>& batch) {
  BatchResult result;
  result.Steps = batch.size();
  SyncJob& job = result.Job;
  job.Batch = ++batches_;
  std::string& error = result.Error;
  // A fresh file replaces the old one only once it is on disk.
  OpenFile previous;
  bool wroteStep = false;  // into the file that is current_ now, after its picture
  bool begun = false;      // current_ is a fresh file of this batch
  bool stopped = false;
  for (const Step& step : batch) {
    if (step.Begin) {
      if (previous.File.IsOpen())
        Unlink(std::exchange(current_, OpenFile{}).Path);  // begun and replaced within one batch
      else
        previous = std::exchange(current_, OpenFile{});
      error = StartFile(!step.Unnamed).Error();
      if (!error.empty()) break;
      job.NewName = !step.Unnamed;
      broken_ = false;
      wroteStep = false;
      begun = true;
    } else if (broken_ || !current_.File.IsOpen()) {
      continue;  // the file this step continues could not be written; a fresh one will follow
    }
    error = WriteStep(step, stopped).Error();
    if (!error.empty() || stopped) break;
    wroteStep = wroteStep || !step.Unnamed;
    job.Wrote = true;
  }
  if (stopped) {
    // An End is waiting: it removes this file; the one it would have replaced goes too.
    Unlink(previous.Path);
    result.Job = SyncJob{};
    return result;
  }
  if (error.empty() && wroteStep && !current_.PendingName.empty()) error = NameFile(job).Error();
  if (error.empty()) {
    current_.GoodSize = current_.Written;
    // A Restart's file alone is no journal yet: it goes on disk with its first step.
    if (current_.File.IsOpen() && current_.PendingName.empty())
      job.File = FileHandle(::fcntl(current_.File.Get(), F_DUPFD_CLOEXEC, 0)), job.Path = current_.Path;
    job.Replaced = std::move(previous);
    return result;
  }
  // Keep what reached the disk before: the previous file (if any) when a fresh one failed, else
  // this file cut back to its last whole batch; a Restart's file that was never named is of no
  // use to anyone.
  broken_ = true;
  if (begun || !current_.PendingName.empty()) {
    Unlink(current_.Path);
    current_ = std::move(previous);
  } else if (!current_.File.IsOpen()) {
    // The fresh file could not even be made: the previous one stays this window's, locked, until
    // a fresh one replaces it; dropped here, it would be left unlocked for any start to take.
    current_ = std::move(previous);
  }
  if (current_.File.IsOpen() && ::ftruncate(current_.File.Get(), static_cast<off_t>(current_.GoodSize)) == 0) {
    ::lseek(current_.File.Get(), static_cast<off_t>(current_.GoodSize), SEEK_SET);
    current_.Written = current_.GoodSize;
  }
  return result;
}

Status RecoveryJournal::WriteStep(const Step& step, bool& stopped) {
  std::vector<std::uint8_t> bytes;
  if (step.Records.size() * sizeof(PointBlock) >= WritePieceBytes)
    bytes.reserve(WritePieceBytes + LargestFramePayload + FrameOverhead);  // a piece and the frame that ends it
  const auto writeOut = [&] {
    const int error = WriteAll(current_.File.Get(), bytes);
    if (error == 0) current_.Written += bytes.size();
    bytes.clear();
    return error == 0 ? Status::Success() : Status::Failure(AboutFile(current_.Path, Reason(error) + "."));
  };
  if (step.Begin)
    AppendBeginFrame(bytes, current_.Serial++, *step.Name, step.BaseCapacity, step.GrowthStep, step.RecordCount);
  else if (step.Name)
    AppendNameFrame(bytes, current_.Serial++, *step.Name);
  if (step.Palette) AppendPaletteFrame(bytes, current_.Serial++, *step.Palette);
  if (step.Truncate) AppendTruncateFrame(bytes, current_.Serial++, step.FirstIndex, step.Capacity);
  for (std::size_t i = 0; i < step.Records.size(); ++i) {
    AppendRecordFrame(bytes, current_.Serial++, step.FirstIndex + static_cast<int>(i), *step.Records[i]);
    if (bytes.size() < WritePieceBytes) continue;
    if (Status written = writeOut(); !written.Ok()) return written;
    if (stopWriting_) {
      stopped = true;
      return Status::Success();
    }
  }
  AppendStateFrame(bytes, current_.Serial++, step.RecordCount, step.Capacity, step.Pending);
  return writeOut();
}

Status RecoveryJournal::NameFile(SyncJob& job) {
  // After its step is written: a kill before this leaves an unnamed file, never a journal that
  // offers back the picture just saved.
  if (::renameat2(AT_FDCWD, current_.Path.c_str(), AT_FDCWD, current_.PendingName.c_str(), RENAME_NOREPLACE) != 0)
    return Status::Failure(AboutFile(current_.PendingName, "It cannot be given this name: " + Reason(errno) + "."));
  current_.Path = std::exchange(current_.PendingName, {});
  job.NewName = true;
  return Status::Success();
}

Status RecoveryJournal::StartFile(bool named) {
  if (Status folder = EnsureJournalFolder(folder_); !folder.Ok()) return folder;
  std::string reason;
  // A starting window clears away unlocked half-made files; a rare race with it is retried.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::filesystem::path path = NewJournalPath(folder_);
    const std::filesystem::path making = JournalBeingMadePath(path);
    FileHandle file(::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen()) return Status::Failure(AboutFile(making, "It cannot be created: " + Reason(errno) + "."));
    std::vector<std::uint8_t> header;
    AppendJournalHeader(header);
    struct stat opened {
    }, there{};
    // Named only once it is locked and has its header, so no one sees it unowned or empty. A
    // sweep that took the lock first removed the name: the file is made again.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
      reason = Reason(errno);
    } else if (::fstat(file.Get(), &opened) != 0 || ::lstat(making.c_str(), &there) != 0 ||
               opened.st_ino != there.st_ino || opened.st_dev != there.st_dev) {
      reason = "The file was removed while it was made.";
      continue;
    } else if (const int error = WriteAll(file.Get(), header); error != 0) {
      reason = Reason(error);
    } else {
      if (!named) {
        current_ = OpenFile{std::move(file), making, path, 0, header.size(), 0};
        return Status::Success();
      }
      if (::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        current_ = OpenFile{std::move(file), path, {}, 0, header.size(), 0};  // the name is synced with the batch
        return Status::Success();
      }
      reason = Reason(errno);
    }
    Unlink(making);
  }
  return Status::Failure(AboutFile(folder_, "No journal can be made in it. " + AsSentence(reason)));
}

}  // namespace pelluma
