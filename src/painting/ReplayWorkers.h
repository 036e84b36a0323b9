// The threads the tiled replay runs on, started once and kept: starting and ending a thread per
// band on every replay cost about half a millisecond, as much as painting a small picture.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

  // Waking a thread costs the one who wakes it some twenty microseconds on a virtual machine,
  // and the woken one runs some sixty later. The caller wakes all the workers at once, or only
  // one, which wakes two more, each of them two more, and so on: the caller then starts its
  // own job at once, while the last of fifteen workers runs a little later (and later still
  // when a thread in the tree is held back on a busy machine).
  enum class Waking { AllAtOnce, InTree };

  // Runs job(0) .. job(n - 1) at the same time, each on a thread of its own (the jobs may wait
  // for one another), and calls whileRunning() on the calling thread about every 10 ms until
  // they have all returned. When the workers are busy with another caller's jobs, or n is more
  // than there are, the jobs get threads of their own for this call.
  void RunTogether(int n, const std::function<void(int)>& job, const std::function<void()>& whileRunning);
  // The same with job(0) on the calling thread, which is running already: the others start
  // while it works, and those not started when it returns are left out (a thread may take a
  // long while to wake), so job(0) must be able to do all the work alone.
  void RunWithCaller(int n, const std::function<void(int)>& job, Waking waking = Waking::AllAtOnce);

 private:
  void Work();
  // Hands job(0) .. job(n - 1) to the workers, whose lock the caller holds.
  void Publish(int n, const std::function<void(int)>& job, Waking waking);
  // Waits until `jobs` jobs of the present call have returned.
  void WaitForJobs(int jobs, const std::function<void()>& whileRunning);

  std::mutex busy_;  // held by the caller whose jobs the workers run
  std::vector<std::thread> threads_;
  // The present call's number, whether it is closed, its jobs taken and its count of jobs, in
  // one word: a worker takes a job of the call it was woken for only, and only while open.
  // inTree_: the present call's workers wake in a tree (set before they are woken).
  std::atomic<std::uint64_t> call_{0};
  std::atomic<bool> stopping_{false};
  const std::function<void(int)>* job_ = nullptr;  // set before the call's workers are woken
  bool inTree_ = false;
  // The workers wait on the number of the last call, each woken for it by the caller (one call
  // waking all, which wakes even those the call has no job for) or by a worker (one by one).
  std::atomic<std::uint32_t> wake_{0};
  std::mutex finishedMutex_;
  int returned_ = 0;  // the present call's jobs that have returned
  std::condition_variable finished_;
};

}  // namespace pelluma
