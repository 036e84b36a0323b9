// A window's background task run on a thread of its own; its end is told from that thread.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/BackgroundTask.h"

namespace pelluma {

class TaskThread {
 public:
  // Starts `task`; `ended` is called on the task's thread once its Run has returned.
  TaskThread(std::unique_ptr<BackgroundTask> task, std::function<void()> ended);
  // Cancels the task and waits for it.
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  // Asks the task to stop early; its thread still ends by itself.
  void Cancel() { cancel_.store(true); }
  bool Ended() const { return ended_.load(); }
  // Waits for the thread; the task is then the caller's.
  BackgroundTask& Wait();
  // The task while it runs, for what it tells of itself from any thread (its progress).
  const BackgroundTask& Task() const { return *task_; }

 private:
  std::unique_ptr<BackgroundTask> task_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

}  // namespace pelluma
