/*
 * Runs one task on its own thread, joined at the latest by the destructor.
 */
#include "qt/TaskThread.h"

namespace pelluma {

TaskThread::TaskThread(std::unique_ptr<BackgroundTask> task, std::function<void()> ended) : task_(std::move(task)) {
  thread_ = std::thread([this, ended = std::move(ended)] {
    task_->Run(cancel_);
    // Set before the callback, so whoever it wakes already finds Ended() true.
    ended_.store(true);
    ended();
  });
}

TaskThread::~TaskThread() {
  cancel_.store(true);
  if (thread_.joinable()) thread_.join();
}

BackgroundTask& TaskThread::Wait() {
  if (thread_.joinable()) thread_.join();
  return *task_;
}

}  // namespace pelluma
