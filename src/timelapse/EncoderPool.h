// A few threads that run jobs in the order they are handed in: the frames of a film coded at
// the same time while the next ones are painted.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pelluma {

class EncoderPool {
 public:
  explicit EncoderPool(int threads);
  ~EncoderPool();  // the jobs handed in are run first
  EncoderPool(const EncoderPool&) = delete;
  EncoderPool& operator=(const EncoderPool&) = delete;

  void Run(std::function<void()> job);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pelluma
