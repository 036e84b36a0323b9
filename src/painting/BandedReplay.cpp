#include "painting/BandedReplay.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "painting/PictureReplay.h"
#include "painting/StepRows.h"

namespace pelluma {
namespace {

// Records go through the bands in chunks: first every thread computes the rows of the steps
// of some records of the chunk, then every thread replays the whole chunk in its own band,
// leaving out the steps that cannot reach it.
constexpr int ChunkRecords = 32;
using ChunkRows = std::vector<std::array<RowSpan, PointBufferSize>>;

struct RecordStart {
  StrokeHistory history;
  std::int16_t strokeJoined = 0;
};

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

// The history and StrokeJoined each record starts with: they depend on the points alone.
// `work` receives a rough measure of the painting: the steps, each weighed by its brush size.
std::vector<RecordStart> RecordStarts(const PictureDocument& picture, std::int16_t strokeJoined, long& work) {
  std::vector<RecordStart> starts(static_cast<std::size_t>(picture.Count()));
  RecordStart state{{}, strokeJoined};
  work = 0;
  for (int i = 0; i < picture.Count(); ++i) {
    starts[std::size_t(i)] = state;
    const long weight = 8 + picture.Record(i).Paint.BrushSize;
    WalkRecord(
        picture.Record(i), state.history, state.strokeJoined, [](std::int16_t, std::int16_t) {},
        [&](int, std::int16_t, std::int16_t) { work += weight; });
  }
  return starts;
}

// Below this much work per thread, starting and joining the threads costs more than they save.
constexpr long WorkPerThread = 50000;

struct Job {
  PixelArray& pixels;
  const DiscTable& discs;
  std::int16_t stripTop;
  const PictureDocument& picture;
  std::int16_t strokeJoined;
  SegmentDelta delta;
  const std::atomic<bool>* cancel;
  std::vector<Band>& bands;
  std::vector<RecordStart> starts;
  std::array<ChunkRows, 2> rows;  // two chunks: one being computed while the other is replayed
  bool stop = false;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void NoteRows(int record, ChunkRows& out, int first) {
    RecordStart s = starts[std::size_t(record)];
    const StrokeRecord& r = picture.Record(record);
    auto& rowsOf = out[std::size_t(record - first)];
    WalkRecord(
        r, s.history, s.strokeJoined, [](std::int16_t, std::int16_t) {},
        [&](int index, std::int16_t X, std::int16_t Y) {
          rowsOf[std::size_t(index)] = StepRows(pixels.Width(), pixels.Height(), stripTop, discs, r.Paint.BrushSize,
                                                s.strokeJoined == 1, s.history, X, Y);
        });
  }

  template <class Barrier>
  void Run(int worker, Barrier& sync) {
    const int n = int(bands.size()), total = picture.Count();
    Band& band = bands[std::size_t(worker)];
    PixelArray bandPixels = PixelArray::Band(pixels, band.top, band.bottom);
    DrawingSurface surface(bandPixels);
    PictureReplay replay({surface, discs, stripTop}, strokeJoined, delta);
    replay.StartPicture();
    for (int first = 0, chunk = 0; first < total; first += ChunkRecords, ++chunk) {
      const int last = std::min(total, first + ChunkRecords);
      ChunkRows& chunkRows = rows[std::size_t(chunk % 2)];
      // One band paints every step: it needs no rows.
      if (n > 1)
        for (int r = first + worker; r < last; r += n) NoteRows(r, chunkRows, first);
      sync.arrive_and_wait();  // the chunk's rows are known, and the chunk before is replayed
      if (stop) break;
      for (int r = first; r < last && !Cancelled(); ++r) {
        const auto& rowsOf = chunkRows[std::size_t(r - first)];
        replay.ReplayRecord(picture.Record(r), [&](int index) {
          return n > 1 && !rowsOf[std::size_t(index)].Meets(band.top, band.bottom);
        });
        band.done.store(r + 1, std::memory_order_relaxed);
      }
    }
    band.end.completed = band.done.load() == total;
    band.end.history = replay.History();
    band.end.strokeJoined = replay.StrokeJoined();
    band.end.delta = replay.Delta();
    band.dirty = bandPixels.TakeDirty();
  }
};

}  // namespace

int ReplayThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

ReplayEnd ReplayInBands(PixelArray& pixels, const DiscTable& discs, std::int16_t stripTop,
                        const PictureDocument& picture, std::int16_t strokeJoined, SegmentDelta delta,
                        const ReplayControl& control) {
  long work = 0;
  std::vector<RecordStart> starts = RecordStarts(picture, strokeJoined, work);
  // A band of fewer than 8 rows would repeat the start dabs for too little painting.
  const int useful = control.threads > 0 ? control.threads
                                         : int(std::min<long>(ReplayThreadCount(), std::max<long>(1, work / WorkPerThread)));
  const int n = std::clamp(std::min(useful, std::max(1, int{stripTop}) / 8), 1, std::max(1, pixels.Height()));
  std::vector<Band> bands(static_cast<std::size_t>(n));
  CutBands(bands, stripTop, pixels.Height());

  Job job{pixels, discs, stripTop, picture, strokeJoined, delta, control.cancel, bands, std::move(starts), {}};
  for (ChunkRows& r : job.rows) r.resize(std::size_t(std::min(ChunkRecords, picture.Count())));
  // Run by the last thread to arrive, while the others wait: one decision for all of them.
  const auto decide = [&job]() noexcept { job.stop = job.stop || job.Cancelled(); };
  std::barrier sync(n, decide);

  std::mutex mutex;
  std::condition_variable finished;
  int running = n;
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(n));
  for (int w = 0; w < n; ++w) {
    threads.emplace_back([&, w] {
      job.Run(w, sync);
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
