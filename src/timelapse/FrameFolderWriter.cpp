#include "timelapse/FrameFolderWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  return "frame-" + n + extension;
}

std::filesystem::path FrameFolderWriter::FramePath(std::int64_t number) const {
  return temporary_ / FrameName(number, digits_, extension_);
}

bool FrameFolderWriter::Start(std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(folder_, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) {
      error = "it exists and is not a folder";
      return false;
    }
    if (!std::filesystem::is_empty(folder_, ec) || ec) {
      error = ec ? Reason(ec) : "the folder is not empty";
      return false;
    }
  }
  if (error = CheckCanCreateBeside(folder_); !error.empty()) return false;
  const std::filesystem::path parent = folder_.has_parent_path() ? folder_.parent_path() : ".";
  std::string stem = ".";  // hidden, so that no one takes it for the film
  stem += folder_.filename().string() + ".tmp-" + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path name = parent / (stem + "-" + std::to_string(attempt));
    if (::mkdir(name.c_str(), 0777) == 0) {
      temporary_ = name;
      return true;
    }
    if (errno != EEXIST) break;
  }
  error = std::string("cannot make a folder beside it: ") + std::strerror(errno);
  return false;
}

bool FrameFolderWriter::AddFrame(const PixelArray& pixels, int rows, std::string& error) {
  const Status written = write_(FramePath(++written_), pixels, rows);
  if (!written.Ok()) error = written.Error();
  return written.Ok();
}

bool FrameFolderWriter::Finish(std::string& error) {
  std::error_code ec;
  // The held frame is the same file again: copied, not encoded anew.
  for (std::int64_t k = 0; k < holdFrames_ && written_ > 0; ++k) {
    if (!std::filesystem::copy_file(FramePath(written_), FramePath(written_ + 1), ec)) {
      error = "cannot write " + FramePath(written_ + 1).filename().string() + ": " + Reason(ec);
      return false;
    }
    ++written_;
  }
  // Over a missing name or an empty folder only; a folder filled meanwhile is left alone.
  std::filesystem::rename(temporary_, folder_, ec);
  if (ec) {
    error = "cannot put the frames in place: " + Reason(ec);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace pelluma
