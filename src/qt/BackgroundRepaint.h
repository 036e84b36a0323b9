// A window's repaint job run on a thread of its own, on a copy of the client, with its
// progress readable from the GUI thread at any time.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "framework/RepaintJob.h"
#include "surface/PixelArray.h"

namespace pelluma {

class BackgroundRepaint {
 public:
  // Starts `job` on `pixels`; `ended` is called on the job's thread once it has stopped.
  BackgroundRepaint(std::unique_ptr<RepaintJob> job, PixelArray pixels, std::function<void()> ended);
  // Cancels the job and waits for it: the replay stops between two records.
  ~BackgroundRepaint();
  BackgroundRepaint(const BackgroundRepaint&) = delete;
  BackgroundRepaint& operator=(const BackgroundRepaint&) = delete;

  // The records replayed so far and the picture's record count (0 of 0 before the first report).
  int Done() const { return done_.load(std::memory_order_relaxed); }
  int Total() const { return total_.load(std::memory_order_relaxed); }

  // Whether the job has stopped (then Wait returns at once).
  bool Ended() const { return ended_.load(); }
  // Waits for the thread; whether the job ran to its end. Pixels and Job are then the caller's.
  bool Wait();
  const PixelArray& Pixels() const { return pixels_; }
  RepaintJob& Job() { return *job_; }

 private:
  std::unique_ptr<RepaintJob> job_;
  PixelArray pixels_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> ended_{false};
  std::atomic<int> done_{0}, total_{0};
  bool completed_ = false;  // written by the job's thread, read after the join
  std::thread thread_;
};

}  // namespace pelluma
