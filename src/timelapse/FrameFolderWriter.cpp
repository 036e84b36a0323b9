#include "timelapse/FrameFolderWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/TemporaryFiles.h"
#include "timelapse/OutputFolder.h"

namespace pelluma {
namespace {

int DigitsFor(std::int64_t n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return std::max(5, digits);
}

std::string Reason(const std::error_code& ec) { return ec.message(); }

}  // namespace

FrameFolderWriter::FrameFolderWriter(std::filesystem::path folder, std::string extension, ImageFileWriter write,
                                     std::int64_t holdFrames, std::int64_t frames)
    : folder_(std::move(folder)),
      extension_(std::move(extension)),
      write_(std::move(write)),
      holdFrames_(holdFrames),
      digits_(DigitsFor(frames)) {
  if (!folder_.has_filename()) folder_ = folder_.parent_path();  // "film/" names the folder "film"
}

FrameFolderWriter::~FrameFolderWriter() {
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
  const auto status = std::filesystem::symlink_status(folder_, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) return Status::Failure("it exists and is not a folder");
    if (!std::filesystem::is_empty(folder_, ec) || ec)
      return Status::Failure(ec ? Reason(ec) : "the folder is not empty");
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
  return Status::Failure(std::string("cannot make a folder beside it: ") + std::strerror(errno));
}

Status FrameFolderWriter::AddFrame(const PixelArray& pixels, int rows) {
  return write_(FramePath(++written_), pixels, rows);
}

Status FrameFolderWriter::Finish() {
  std::error_code ec;
  // The held frame is the same file again: copied, not encoded anew.
  for (std::int64_t k = 0; k < holdFrames_ && written_ > 0; ++k) {
    if (!std::filesystem::copy_file(FramePath(written_), FramePath(written_ + 1), ec))
      return Status::Failure("cannot write " + FramePath(written_ + 1).filename().string() + ": " + Reason(ec));
    ++written_;
  }
  // Over a missing name or an empty folder only; a folder filled meanwhile is left alone.
  std::filesystem::rename(temporary_, folder_, ec);
  if (ec) return Status::Failure("cannot put the frames in place: " + Reason(ec));
  temporary_.clear();
  return Status::Success();
}

}  // namespace pelluma
