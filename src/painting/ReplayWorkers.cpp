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
constexpr int CountBits = 16;

std::uint64_t CallWord(std::uint64_t number, int jobs) { return number << CountBits | std::uint64_t(jobs); }
int JobsOf(std::uint64_t word) { return int(word & ((std::uint64_t{1} << CountBits) - 1)); }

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

ReplayWorkers::ReplayWorkers(int threads) {
  threads_.reserve(std::size_t(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

ReplayWorkers::~ReplayWorkers() {
  call_.store(Stop, std::memory_order_release);
  call_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ReplayWorkers::Work(int index) {
  std::uint64_t seen = 0;
  for (;;) {
    call_.wait(seen, std::memory_order_acquire);
    const std::uint64_t word = call_.load(std::memory_order_acquire);
    if (word == Stop) return;
    seen = word;
    if (index >= JobsOf(word)) continue;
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
  const std::uint64_t number = (call_.load(std::memory_order_relaxed) >> CountBits) + 1;
  call_.store(CallWord(number, n), std::memory_order_release);
  call_.notify_all();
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
