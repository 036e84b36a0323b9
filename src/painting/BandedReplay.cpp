#include "painting/BandedReplay.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "painting/PictureReplay.h"

namespace pelluma {
namespace {

struct Band {
  int top = 0, bottom = 0;
  std::atomic<int> done{0};
  ReplayEnd end;
  PixelArray::Rect dirty;
};

// Band i of n: the canvas rows above StripTop are shared out evenly, since only they take
// dabs and runs; the last band also takes the rows below, where 1-pixel points may land.
void CutBands(std::vector<Band>& bands, int stripTop, int height) {
  const int n = int(bands.size());
  const int canvas = std::clamp(stripTop, 0, height);
  for (int i = 0; i < n; ++i) {
    bands[std::size_t(i)].top = canvas * i / n;
    bands[std::size_t(i)].bottom = i == n - 1 ? height : canvas * (i + 1) / n;
  }
}

void ReplayBand(Band& band, PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                const PictureDocument& picture, std::int16_t strokeJoined, SegmentDelta delta,
                const std::atomic<bool>* cancel) {
  PixelArray rows = PixelArray::Band(pixels, band.top, band.bottom);
  DrawingSurface surface(rows);
  PaintMixMemo memo;
  PictureReplay replay({surface, discs, stripTop}, memo, strokeJoined, delta);
  replay.StartPicture();
  const int total = picture.Count();
  band.end.completed = true;
  for (int i = 0; i < total; ++i) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      band.end.completed = false;
      break;
    }
    replay.ReplayRecord(picture.Record(i));
    band.done.store(i + 1, std::memory_order_relaxed);
  }
  band.end.history = replay.History();
  band.end.strokeJoined = replay.StrokeJoined();
  band.end.delta = replay.Delta();
  band.dirty = rows.TakeDirty();
}

}  // namespace

int ReplayThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

ReplayEnd ReplayInBands(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, std::int16_t strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  const int wanted = control.threads > 0 ? control.threads : ReplayThreadCount();
  // A band of fewer than 8 rows would repeat the geometry for too little painting.
  const int n = std::clamp(std::min(wanted, std::max(1, int{stripTop}) / 8), 1, std::max(1, pixels.Height()));
  std::vector<Band> bands(static_cast<std::size_t>(n));
  CutBands(bands, stripTop, pixels.Height());

  std::mutex mutex;
  std::condition_variable finished;
  int running = n;
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(n));
  for (Band& band : bands) {
    threads.emplace_back([&, b = &band] {
      ReplayBand(*b, pixels, discs, stripTop, picture, strokeJoined, delta, control.cancel);
      const std::lock_guard lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  const int total = picture.Count();
  const auto slowest = [&] {
    int done = total;
    for (const Band& b : bands) done = std::min(done, b.done.load(std::memory_order_relaxed));
    return done;
  };
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return running == 0; })) {
      if (!control.progress) continue;
      lock.unlock();
      control.progress(slowest(), total);
      lock.lock();
    }
  }
  for (std::thread& t : threads) t.join();

  ReplayEnd end = bands.front().end;
  for (const Band& b : bands) {
    end.completed = end.completed && b.end.completed;
    pixels.MarkDirty(b.dirty);
  }
  if (control.progress) control.progress(slowest(), total);
  return end;
}

}  // namespace pelluma
