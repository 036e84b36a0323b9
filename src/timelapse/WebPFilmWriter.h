// The film as an animated, lossless WebP through libwebp's animation encoder, which keeps only
// the changed part of each frame. The encoded film is put under its name only when finished.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "timelapse/FrameSink.h"

struct WebPAnimEncoder;
struct WebPPicture;

namespace pelluma {

class WebPFilmWriter : public FrameSink {
 public:
  // Frames of width x height, shown 1/fps s each; the last held for holdMs more. The film loops.
  WebPFilmWriter(std::filesystem::path path, int width, int height, int fps, int holdMs);
  ~WebPFilmWriter() override;
  WebPFilmWriter(const WebPFilmWriter&) = delete;
  WebPFilmWriter& operator=(const WebPFilmWriter&) = delete;

  // Before any frame: false with a reason when the film could not be written where it should go.
  bool Start(std::string& error);
  bool AddFrame(const PixelArray& pixels, int rows, std::string& error) override;
  bool Finish(std::string& error) override;

 private:
  int Timestamp(std::int64_t frame) const;  // ms at which a frame starts

  std::filesystem::path path_;
  int width_, height_, fps_, holdMs_;
  WebPAnimEncoder* encoder_ = nullptr;
  WebPPicture* frame_ = nullptr;
  std::int64_t frames_ = 0;
};

}  // namespace pelluma
