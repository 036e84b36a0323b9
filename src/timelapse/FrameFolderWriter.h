// The film as a folder of numbered image files (frame-00001.png ...) for video editors, at a
// constant frame rate: the last frame is repeated for the hold. The frames are written into a
// hidden folder beside the target, which takes the target's name only when the film is complete.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "files/Status.h"
#include "timelapse/EncoderPool.h"
#include "timelapse/FrameSink.h"

namespace pelluma {

// Writes rows 0 .. rows - 1 of the pixels as one image file.
using ImageFileWriter = std::function<Status(const std::filesystem::path& path, const PixelArray& pixels, int rows)>;

class FrameFolderWriter : public FrameSink {
 public:
  // `extension` names the image kind (".png"); each pixel becomes a scale x scale block;
  // holdFrames repeats of the last frame end the film; `frames` (the planned ones and the hold)
  // sets how many digits the numbers need, at least 5. With threads > 1 the files are written
  // that many at a time, each from a copy of its frame, and a failure is told by a later call.
  FrameFolderWriter(std::filesystem::path folder, std::string extension, ImageFileWriter write, int scale,
                    std::int64_t holdFrames, std::int64_t frames, int threads = 1);
  ~FrameFolderWriter() override;  // removes an unfinished film
  FrameFolderWriter(const FrameFolderWriter&) = delete;
  FrameFolderWriter& operator=(const FrameFolderWriter&) = delete;

  // Before any frame: refuses a target that is a file or a folder that is not empty.
  Status Start();
  Status AddFrame(const PixelArray& pixels, int rows) override;
  Status Finish() override;

  static std::string FrameName(std::int64_t number, int digits, const std::string& extension);

  // The most bytes of frame copies waiting for their files to be written.
  static constexpr std::size_t HeldBytesLimit = std::size_t(128) << 20;

 private:
  std::filesystem::path FramePath(std::int64_t number) const;
  // The frames written on the pool whose file is done, in order; with `all`, every one.
  Status CollectWritten(bool all);

  std::filesystem::path folder_;
  std::string extension_;
  ImageFileWriter write_;
  int scale_;
  int threads_;
  std::optional<PixelArray> enlarged_;
  std::int64_t holdFrames_;
  int digits_;
  std::filesystem::path temporary_;
  std::int64_t written_ = 0;
  std::unique_ptr<EncoderPool> pool_;
  std::deque<std::future<Status>> writing_;  // in frame order
};

}  // namespace pelluma
