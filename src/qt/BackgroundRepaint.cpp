/*
 * Runs the job on a thread that publishes progress through atomics; the destructor raises cancel_
 * before joining, so it need not sit out the whole replay.
 */
#include "qt/BackgroundRepaint.h"

namespace pelluma {

BackgroundRepaint::BackgroundRepaint(std::unique_ptr<RepaintJob> job, PixelArray pixels, std::function<void()> ended)
    : job_(std::move(job)), pixels_(std::move(pixels)) {
  thread_ = std::thread([this, ended = std::move(ended)] {
    RepaintControl control;
    control.cancel = &cancel_;
    control.progress = [this](int done, int total) {
      total_.store(total, std::memory_order_relaxed);
      done_.store(done, std::memory_order_relaxed);
    };
    completed_ = job_->Run(pixels_, control);
    // Set before the callback, so a handler it queues already finds Ended() true.
    ended_.store(true);
    ended();
  });
}

BackgroundRepaint::~BackgroundRepaint() {
  cancel_.store(true);
  Wait();
}

bool BackgroundRepaint::Wait() {
  if (thread_.joinable()) thread_.join();
  return completed_;
}

}  // namespace pelluma
