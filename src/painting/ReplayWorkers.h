// The threads the tiled replay runs on, started once and kept: starting and ending a thread per
// band on every replay cost about half a millisecond, as much as painting a small picture.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pelluma {

class ReplayWorkers {
 public:
  // The process's workers, one per core, started on first use.
  static ReplayWorkers& Shared();

  explicit ReplayWorkers(int threads);
  ~ReplayWorkers();
  ReplayWorkers(const ReplayWorkers&) = delete;
  ReplayWorkers& operator=(const ReplayWorkers&) = delete;

  // Runs job(0) .. job(n - 1) at the same time, each on a thread of its own (the jobs may wait
  // for one another), and calls whileRunning() on the calling thread about every 10 ms until
  // they have all returned. When the workers are busy with another caller's jobs, or n is more
  // than there are, the jobs get threads of their own for this call.
  void RunTogether(int n, const std::function<void(int)>& job, const std::function<void()>& whileRunning);
  // The same with job(0) on the calling thread, which is running already: the others start
  // while it works.
  void RunWithCaller(int n, const std::function<void(int)>& job);

 private:
  void Work(int index);
  // Hands job(0) .. job(n - 1) to the workers, whose lock the caller holds.
  void Publish(int n, const std::function<void(int)>& job);
  void WaitForJobs(const std::function<void()>& whileRunning);
  void JobReturned();
  // Wakes the workers worker `index` wakes (-1: the caller) for a call of `jobs` jobs.
  void WakeOthers(int index, int jobs);

  std::mutex busy_;  // held by the caller whose jobs the workers run
  std::vector<std::thread> threads_;
  // The present call's count of jobs, or Stop; set before its workers are woken.
  std::atomic<int> jobs_{0};
  static constexpr int Stop = -1;
  const std::function<void(int)>* job_ = nullptr;  // set before the call's workers are woken
  // Each worker waits on a word of its own, raised to wake it. Waking a thread costs the one
  // who wakes it some ten microseconds on a virtual machine, so the workers wake one another
  // in a tree, two each, and the caller wakes only the first two: the last of fifteen is
  // running about as soon as with one call waking all, and the caller starts its own share
  // at once instead of after all the wakes.
  struct alignas(64) WakeWord {
    std::atomic<std::uint32_t> calls{0};
  };
  std::unique_ptr<WakeWord[]> wake_;
  std::atomic<int> running_{0};                    // the present call's jobs not yet returned
  std::mutex finishedMutex_;
  std::condition_variable finished_;
};

}  // namespace pelluma
