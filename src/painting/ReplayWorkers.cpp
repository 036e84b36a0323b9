#include "painting/ReplayWorkers.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "painting/UsableCores.h"

namespace pelluma {
namespace {

#ifdef M_ARENA_MAX
// With an allocation arena per thread, what the tiles' threads allocate and free while they
// paint (the checkpoints they pack, above all) stays scattered over fifteen arenas: opening the
// record-limit picture in the window took some 7 MB more than with two. Set as the program
// loads, before any thread has taken an arena of its own.
[[maybe_unused]] const int arenasLimited = mallopt(M_ARENA_MAX, 2);
#endif

constexpr auto Tick = std::chrono::milliseconds(10);

// Waits on `finished` until done() holds, calling whileRunning() every tick meanwhile, with
// the lock let go.
template <class Done>
void WaitCallingBack(std::mutex& mutex, std::condition_variable& finished, Done done,
                     const std::function<void()>& whileRunning) {
  std::unique_lock lock(mutex);
  while (!finished.wait_for(lock, Tick, done)) {
    lock.unlock();
    whileRunning();
    lock.lock();
  }
}

// The jobs of a call the shared workers cannot take, on threads started for it.
void RunOnOwnThreads(int n, const std::function<void(int)>& job, const std::function<void()>& whileRunning) {
  std::mutex mutex;
  std::condition_variable done;
  int running = n;
  std::vector<std::thread> own;
  own.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i)
    own.emplace_back([&, i] {
      job(i);
      const std::lock_guard lock(mutex);
      if (--running == 0) done.notify_all();
    });
  WaitCallingBack(
      mutex, done, [&] { return running == 0; }, whileRunning);
  for (std::thread& t : own) t.join();
}

}  // namespace

ReplayWorkers& ReplayWorkers::Shared() {
  static ReplayWorkers workers(UsableCores());
  return workers;
}

ReplayWorkers::ReplayWorkers(int threads) : wake_(std::make_unique<WakeWord[]>(std::size_t(std::max(threads, 1)))) {
  threads_.reserve(std::size_t(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

ReplayWorkers::~ReplayWorkers() {
  jobs_.store(Stop, std::memory_order_release);
  for (std::size_t i = 0; i < threads_.size(); ++i) {
    wake_[i].calls.fetch_add(1, std::memory_order_release);
    wake_[i].calls.notify_one();
  }
  for (std::thread& t : threads_) t.join();
}

void ReplayWorkers::WakeOthers(int index, int jobs) {
  for (int next = 2 * index + 2; next < std::min(2 * index + 4, jobs); ++next) {
    wake_[std::size_t(next)].calls.fetch_add(1, std::memory_order_release);
    wake_[std::size_t(next)].calls.notify_one();
  }
}

void ReplayWorkers::Work(int index) {
  std::uint32_t seen = 0;
  for (;;) {
    wake_[std::size_t(index)].calls.wait(seen, std::memory_order_acquire);
    seen = wake_[std::size_t(index)].calls.load(std::memory_order_acquire);
    const int jobs = jobs_.load(std::memory_order_acquire);
    if (jobs == Stop) return;
    // A worker is woken only for a call with a job for it, and the next call waits for it.
    WakeOthers(index, jobs);
    (*job_)(index);
    JobReturned();
  }
}

void ReplayWorkers::JobReturned() {
  if (running_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const std::lock_guard lock(finishedMutex_);
  finished_.notify_all();
}

void ReplayWorkers::Publish(int n, const std::function<void(int)>& job) {
  job_ = &job;
  running_.store(n, std::memory_order_relaxed);
  jobs_.store(n, std::memory_order_release);
  WakeOthers(-1, n);
}

void ReplayWorkers::WaitForJobs(const std::function<void()>& whileRunning) {
  WaitCallingBack(
      finishedMutex_, finished_, [&] { return running_.load(std::memory_order_acquire) == 0; }, whileRunning);
}

void ReplayWorkers::RunTogether(int n, const std::function<void(int)>& job, const std::function<void()>& whileRunning) {
  std::unique_lock busy(busy_, std::try_to_lock);
  if (!busy || n > int(threads_.size())) return RunOnOwnThreads(n, job, whileRunning);
  Publish(n, job);
  WaitForJobs(whileRunning);
}

void ReplayWorkers::RunWithCaller(int n, const std::function<void(int)>& job) {
  if (n <= 1) return job(0);
  const std::function<void(int)> others = [&job](int i) { job(i + 1); };
  std::unique_lock busy(busy_, std::try_to_lock);
  if (!busy || n - 1 > int(threads_.size())) {
    std::thread own([&] { RunOnOwnThreads(n - 1, others, [] {}); });
    job(0);
    own.join();
    return;
  }
  Publish(n - 1, others);
  job(0);
  WaitForJobs([] {});
}

}  // namespace pelluma
