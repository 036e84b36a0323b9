// The film as an animated, lossless WebP, written as it is painted. Each frame keeps only the
// rectangle that changed since the frame before, its unchanged pixels there transparent, and is
// coded as an independent lossless picture on a pool of threads; the coded frames are put in
// the file in order as they are done, so that the film is never held whole. The file takes its
// name only when finished.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/AtomicWrite.h"
#include "files/Status.h"
#include "timelapse/FrameSink.h"

namespace pelluma {

class EncoderPool;
struct CodedFrame;

class WebPFilmWriter : public FrameSink {
 public:
  // Frames of width x height canvas pixels, each shown as a scale x scale block, 1/fps s each;
  // the last held for holdMs more. The film loops. `threads` code frames at the same time.
  WebPFilmWriter(std::filesystem::path path, int width, int height, int scale, int fps, int holdMs, int threads);
  ~WebPFilmWriter() override;
  WebPFilmWriter(const WebPFilmWriter&) = delete;
  WebPFilmWriter& operator=(const WebPFilmWriter&) = delete;

  // Before any frame: fails when the film could not be written where it should go.
  Status Start();
  Status AddFrame(const PixelArray& pixels, int rows) override;
  Status Finish() override;

  // The most bytes of frames waiting for their coder or for their turn in the file, and the
  // coders' own working memory for them, held at once (a single frame may be more).
  static constexpr std::int64_t HeldBytesLimit = std::int64_t(128) << 20;

 private:
  int Timestamp(std::int64_t frame) const;  // ms at which a frame starts
  // Puts the coded frames whose turn it is in the file; with `all`, waits for every frame.
  Status WriteReady(bool all);

  std::filesystem::path path_;
  int width_, height_, scale_, fps_, holdMs_, threads_;
  AtomicFileWriter file_;
  std::vector<std::uint32_t> previous_;  // the last frame, in canvas pixels; empty before the first
  std::int64_t frames_ = 0;
  std::unique_ptr<EncoderPool> pool_;
  std::deque<std::shared_ptr<CodedFrame>> queue_;  // in film order
  bool failed_ = false;
};

// A WebPFilmWriter, started: the film the arguments describe, or why it cannot be written
// there. The web page has no libwebp and always says so.
Expected<std::unique_ptr<FrameSink>> StartWebPFilm(std::filesystem::path path, int width, int height, int scale,
                                                   int fps, int holdMs, int threads);

}  // namespace pelluma
