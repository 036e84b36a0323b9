// Work a window hands to its host to be done away from the window's thread (reading a picture
// file): the run touches only what the task holds, the finish applies its result on the
// window's thread as a handler would.
#pragma once
#include <atomic>
#include <cstdint>

namespace pelluma {

class BackgroundTask {
 public:
  virtual ~BackgroundTask() = default;
  // Away from the window's thread; may stop early once `cancel` is set, as nothing of it is used.
  virtual void Run(const std::atomic<bool>& cancel) = 0;
  // On the window's thread once Run has ended, unless the task was discarded first.
  virtual void Finish() = 0;
  // A long task (a film's export) tells how far it is, from any thread, so that a host with an
  // event loop shows a bar that can cancel it (the task is discarded then); false for a task
  // too short to show.
  virtual bool Progress(std::int64_t& done, std::int64_t& total) const {
    (void)done, (void)total;
    return false;
  }
};

}  // namespace pelluma
