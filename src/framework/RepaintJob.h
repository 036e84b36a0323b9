// A window's repaint split for a host that runs it away from the window's thread: the job
// paints a copy of the client and reads only what it holds or what the window keeps unchanged
// while the host holds its input back; the finish applies the window's end state on its thread.
#pragma once
#include <atomic>
#include <functional>

#include "surface/PixelArray.h"

namespace pelluma {

struct RepaintControl {
  std::function<void(int done, int total)> progress;  // on the thread that runs the job
  const std::atomic<bool>* cancel = nullptr;          // stops the job early when set
};

class RepaintJob {
 public:
  virtual ~RepaintJob() = default;
  // A job with nothing to speak of to do (an empty picture) is run on the window's thread.
  virtual bool Instant() const { return false; }
  // Paints `pixels`, the client as the repaint found it; false when cancelled.
  virtual bool Run(PixelArray& pixels, const RepaintControl& control) = 0;
  // After a completed Run, once its pixels are the client's: the window's state after the repaint.
  virtual void Finish() = 0;
};

}  // namespace pelluma
