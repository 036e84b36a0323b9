/*
 * Writes frames as numbered files into a temporary folder and renames it to the target at the end.
 * Start must come first, since the frame paths build on the folder it makes; then the frames, then
 * Finish. With one thread AddFrame writes each file itself; with more it queues a copy on the pool
 * and keeps a future in writing_, from which later calls learn of failures.
 */
#include "timelapse/FrameFolderWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/FileReason.h"
#include "files/TemporaryFiles.h"
#include "timelapse/Film.h"
#include "timelapse/OutputFolder.h"

namespace pelluma {
namespace {

int DigitsFor(std::int64_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return std::max(5, digits);
}

}  // namespace

FrameFolderWriter::FrameFolderWriter(std::filesystem::path folder, std::string extension, ImageFileWriter write,
                                     int scale, std::int64_t holdFrames, std::int64_t frames, int threads)
    : folder_(std::move(folder)),
      extension_(std::move(extension)),
      write_(std::move(write)),
      scale_(scale),
      threads_(std::max(1, threads)),
      holdFrames_(holdFrames),
      digits_(DigitsFor(frames)) {
  if (!folder_.has_filename()) folder_ = folder_.parent_path();  // "film/" names the folder "film"
  if (threads_ > 1) pool_ = std::make_unique<EncoderPool>(threads_);
}

// Queued jobs are dropped first, so the pool's threads end after the running ones alone.
// temporary_ is empty before Start makes the folder and after Finish moves it.
FrameFolderWriter::~FrameFolderWriter() {
  if (pool_) pool_->DropWaiting();
  pool_.reset();  // the files being written are done before their folder goes
  std::error_code ec;
  if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ec);
}

std::string FrameFolderWriter::FrameName(std::int64_t number, int digits, const std::string& extension) {
  std::string n = std::to_string(number);
  if (int(n.size()) < digits) n.insert(0, std::size_t(digits) - n.size(), '0');
  return FrameFilePrefix + n + extension;
}

std::filesystem::path FrameFolderWriter::FramePath(std::int64_t number) const {
  return temporary_ / FrameName(number, digits_, extension_);
}

Status FrameFolderWriter::Start() {
  std::error_code ec;
  // The link itself is looked at, not its target, so a symbolic link to a folder is refused too.
  const auto status = std::filesystem::symlink_status(folder_, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) return Status::Failure("It exists and is not a folder.");
    if (!std::filesystem::is_empty(folder_, ec) || ec)
      return Status::Failure(ec ? AsSentence(Reason(ec)) : "The folder is not empty.");
  }
  if (Status beside = CheckCanCreateBeside(folder_); !beside.Ok()) return beside;
  // Named as a save's temporary file is: hidden, so that no one takes it for the film.
  const std::filesystem::path parent = folder_.has_parent_path() ? folder_.parent_path() : ".";
  const std::size_t longestName = LongestNameIn(parent);
  RemoveStaleTemporaries(folder_, TemporaryKind::FrameFolder);  // those of films that were killed
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path name =
        parent / TemporaryName(folder_.filename().string(), longestName, ::getpid(), attempt);
    if (::mkdir(name.c_str(), 0777) == 0) {
      temporary_ = name;
      return Status::Success();
    }
    if (errno != EEXIST) break;
  }
  return Status::Failure("Cannot make a folder beside it: " + Reason(errno) + ".");
}

Status FrameFolderWriter::AddFrame(const PixelArray& pixels, int rows) {
  if (!pool_) {
    if (scale_ == 1) return write_(FramePath(++written_), pixels, rows);
    // Made at the first frame and used again, so every frame must have the same size.
    if (!enlarged_) enlarged_.emplace(pixels.Width() * scale_, rows * scale_);
    EnlargeNearest(pixels, rows, scale_, *enlarged_);
    return write_(FramePath(++written_), *enlarged_, rows * scale_);
  }
  // Memory stays bounded: no more frames in hand than twice the threads, nor than fit in
  // HeldBytesLimit (but one).
  const std::size_t frameBytes = std::size_t(pixels.Stride()) * scale_ * rows * scale_ * sizeof(PixelArray::Word);
  // With 8 threads, 1920 x 1080 pixels at scale 2 take 33,177,600 bytes a frame, so 4 fit in the
  // limit, not the 16 the threads would allow. The lower bound lets a single oversized frame
  // through.
  const std::size_t inHand = std::clamp<std::size_t>(HeldBytesLimit / frameBytes, 1, 2 * std::size_t(threads_));
  if (Status done = CollectWritten(false); !done.Ok()) return done;
  // The oldest is waited for, so CollectWritten removes at least one and the loop moves on.
  while (writing_.size() >= inHand) {
    writing_.front().wait();
    if (Status done = CollectWritten(false); !done.Ok()) return done;
  }
  // The caller paints on in `pixels` once this returns, so the job needs its own copy.
  auto copy = std::make_shared<PixelArray>(pixels.Width() * scale_, rows * scale_);
  if (scale_ == 1)
    for (int y = 0; y < rows; ++y) std::copy_n(pixels.Row(y), pixels.Width(), copy->Row(y));
  else
    EnlargeNearest(pixels, rows, scale_, *copy);
  // Shared, because what std::function holds must be copyable and a promise is not.
  auto done = std::make_shared<std::promise<Status>>();
  writing_.push_back(done->get_future());
  // The number is taken here on the calling thread, so names follow frame order whichever file
  // ends first. write_ may run on several threads at once and must bear that.
  pool_->Run(
      [this, copy, done, path = FramePath(++written_)] { done->set_value(write_(path, *copy, copy->Height())); });
  return Status::Success();
}

Status FrameFolderWriter::CollectWritten(bool all) {
  while (!writing_.empty()) {
    // Stops at the oldest unfinished file even if later ones are done, so the failure told is the
    // earliest frame's.
    if (!all && writing_.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
    Status done = writing_.front().get();
    writing_.pop_front();
    if (!done.Ok()) return done;
  }
  return Status::Success();
}

Status FrameFolderWriter::Finish() {
  if (Status done = CollectWritten(true); !done.Ok()) return done;
  std::error_code ec;
  // The held frame is the same file again: copied, not encoded anew.
  for (std::int64_t k = 0; k < holdFrames_ && written_ > 0; ++k) {
    // Each repeat copies the one before: with 10 frames and a hold of 3, 10 becomes 11, 11 becomes
    // 12 and 12 becomes 13.
    if (!std::filesystem::copy_file(FramePath(written_), FramePath(written_ + 1), ec))
      return Status::Failure("Cannot write the frame " + Quoted(FramePath(written_ + 1).filename()) + ": " +
                             Reason(ec) + ".");
    ++written_;
  }
  // Over a missing name or an empty folder only; a folder filled meanwhile is left alone.
  std::filesystem::rename(temporary_, folder_, ec);
  if (ec) return Status::Failure("Cannot put the frames in place: " + Reason(ec) + ".");
  temporary_.clear();
  return Status::Success();
}

}  // namespace pelluma
