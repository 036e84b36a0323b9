// A few threads that run jobs in the order they are handed in: the frames of a film coded at
// the same time while the next ones are painted. The jobs tell their own end (a future).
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
  // The jobs not yet started are dropped (an abandoned film's); those running are waited for.
  void DropWaiting();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pelluma
