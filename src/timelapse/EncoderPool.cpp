#include "timelapse/EncoderPool.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pelluma {

EncoderPool::EncoderPool(int threads) {
#ifdef __GLIBC__
  // Every coder's big buffers mapped for it and given back when freed: otherwise each thread's
  // heap keeps the most its frames ever needed, and the film's memory grows with the threads.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

EncoderPool::~EncoderPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void EncoderPool::Run(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void EncoderPool::DropWaiting() {
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    dropped.swap(jobs_);
  }
  // Their promises go with them: a wait on one of their futures ends with a broken promise.
}

void EncoderPool::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
  }
}

}  // namespace pelluma
