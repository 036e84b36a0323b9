// The web page has no libwebp and no threads: it starts no WebP film, which File ▸ Export Film
// reports, and the film coders' pool runs each job at once.
#include "timelapse/EncoderPool.h"
#include "timelapse/WebPFilmWriter.h"

namespace pelluma {

// One thread: a job handed to the film's coders runs at once, on the caller's thread.
EncoderPool::EncoderPool(int) {}
EncoderPool::~EncoderPool() = default;
void EncoderPool::Run(std::function<void()> job) { job(); }
void EncoderPool::DropWaiting() {}

Expected<std::unique_ptr<FrameSink>> StartWebPFilm(std::filesystem::path, int, int, int, int, int, int) {
  return Status::Failure("The web page cannot write WebP films; pelluma-cli timelapse makes them.");
}

}  // namespace pelluma
