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

// A call's word: its number, a bit set once the call is closed to the workers not yet running,
// the count of jobs taken and the count of jobs.
constexpr std::uint64_t ClosedBit = std::uint64_t{1} << 31, TakenUnit = std::uint64_t{1} << 16;
std::uint32_t NumberOf(std::uint64_t word) { return std::uint32_t(word >> 32); }
int TakenOf(std::uint64_t word) { return int((word >> 16) & 0x7FFF); }
int JobsOf(std::uint64_t word) { return int(word & 0xFFFF); }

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
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

ReplayWorkers::~ReplayWorkers() {
  stopping_.store(true, std::memory_order_release);
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ReplayWorkers::Work() {
  std::uint32_t seen = 0;
  for (;;) {
    wake_.wait(seen, std::memory_order_acquire);
    seen = wake_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) return;
    // Takes the next job of the call it was woken for, unless that call is closed or has none
    // left: the jobs go in the order the workers come.
    std::uint64_t word = call_.load(std::memory_order_acquire);
    int index = -1;
    while (index < 0 && NumberOf(word) == seen && !(word & ClosedBit) && TakenOf(word) < JobsOf(word))
      if (call_.compare_exchange_weak(word, word + TakenUnit, std::memory_order_acq_rel, std::memory_order_acquire))
        index = TakenOf(word);
    if (index < 0) continue;
    // In a tree, each worker wakes two more while jobs are left for them.
    if (inTree_)
      for (int more = 0; more < 2 && index * 2 + 1 + more < JobsOf(word); ++more) wake_.notify_one();
    (*job_)(index);
    const std::lock_guard lock(finishedMutex_);
    ++returned_;
    finished_.notify_all();
  }
}

void ReplayWorkers::Publish(int n, const std::function<void(int)>& job, Waking waking) {
  job_ = &job;
  inTree_ = waking == Waking::InTree;
  {
    const std::lock_guard lock(finishedMutex_);
    returned_ = 0;
  }
  const std::uint32_t number = NumberOf(call_.load(std::memory_order_relaxed)) + 1;
  call_.store(std::uint64_t{number} << 32 | std::uint64_t(n), std::memory_order_release);
  wake_.store(number, std::memory_order_release);
  if (inTree_) {
    wake_.notify_one();
  } else {
    wake_.notify_all();
  }
}

void ReplayWorkers::WaitForJobs(int jobs, const std::function<void()>& whileRunning) {
  WaitCallingBack(
      finishedMutex_, finished_, [&] { return returned_ == jobs; }, whileRunning);
}

void ReplayWorkers::RunTogether(int n, const std::function<void(int)>& job, const std::function<void()>& whileRunning) {
  std::unique_lock busy(busy_, std::try_to_lock);
  if (!busy || n > int(threads_.size())) return RunOnOwnThreads(n, job, whileRunning);
  Publish(n, job, Waking::AllAtOnce);
  WaitForJobs(n, whileRunning);
}

void ReplayWorkers::RunWithCaller(int n, const std::function<void(int)>& job, Waking waking) {
  if (n <= 1) return job(0);
  const std::function<void(int)> others = [&job](int i) { job(i + 1); };
  std::unique_lock busy(busy_, std::try_to_lock);
  if (!busy || n - 1 > int(threads_.size())) {
    std::thread own([&] { RunOnOwnThreads(n - 1, others, [] {}); });
    job(0);
    own.join();
    return;
  }
  Publish(n - 1, others, waking);
  job(0);
  // The workers not yet running are left out: the caller waits only for those that took a job.
  const std::uint64_t word = call_.fetch_or(ClosedBit, std::memory_order_acq_rel);
  WaitForJobs(TakenOf(word), [] {});
}

}  // namespace pelluma
