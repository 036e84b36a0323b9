// The web page has no libwebp and no threads: its WebP film writer says it cannot write, and
// File ▸ Export Film reports that; the film coders' pool runs each job at once.
#include <string>

#include "timelapse/EncoderPool.h"
#include "timelapse/WebPFilmWriter.h"

namespace pelluma {

struct CodedFrame {};

// One thread: a job handed to the film's coders runs at once, on the caller's thread.
EncoderPool::EncoderPool(int) {}
EncoderPool::~EncoderPool() = default;
void EncoderPool::Run(std::function<void()> job) { job(); }
void EncoderPool::DropWaiting() {}

namespace {
const char* const NoWebP = "the web page cannot write WebP films; pelluma-cli timelapse makes them";
}  // namespace

WebPFilmWriter::WebPFilmWriter(std::filesystem::path path, int width, int height, int scale, int fps, int holdMs,
                               int threads)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      scale_(scale),
      fps_(fps),
      holdMs_(holdMs),
      threads_(threads) {}
WebPFilmWriter::~WebPFilmWriter() = default;
Status WebPFilmWriter::Start() { return Status::Failure(NoWebP); }
Status WebPFilmWriter::AddFrame(const PixelArray&, int) { return Status::Failure(NoWebP); }
Status WebPFilmWriter::Finish() { return Status::Failure(NoWebP); }

}  // namespace pelluma
