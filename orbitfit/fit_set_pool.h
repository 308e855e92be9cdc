// Runs the independent integration sets of a fit cycle side by side on the
// program's worker pool, while the cycle keeps the console and the run keys on
// its own thread. The cycle hands over a batch of tasks (one per set) and
// returns at once; one thread of this class passes the batch to the worker
// pool and takes part in it as the pool's caller, so a batch uses the pool's
// threads and no others. Each task works on its own copy of the dynamics, so
// the results do not depend on how many threads there are or on which one
// takes a task.
//
// Tasks are taken in index order: a task may wait for an earlier one (in a
// run's first cycle the partial sets wait for set 0, which records the
// planets they read back), so task 0 never waits behind the others. A task
// must not throw.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class WorkerPool;
}

class FitSetPool {
 public:
  // pool: the worker pool the sets run on; null takes the program's shared
  // pool (SUITE_THREADS threads, or one per processor).
  explicit FitSetPool(platform::WorkerPool* pool = nullptr);
  ~FitSetPool();
  FitSetPool(const FitSetPool&) = delete;
  FitSetPool& operator=(const FitSetPool&) = delete;

  // Threads that work on a batch.
  int Threads() const;

  // Hands task(0) .. task(count - 1) to the pool and returns at once. The
  // previous batch must be finished (Start waits for it).
  void Start(int32_t count, std::function<void(int32_t)> task);
  // True when task i of the current batch has returned.
  bool Finished(int32_t i) const;
  // Waits up to timeoutMs for task i to finish; true when it has.
  bool WaitFor(int32_t i, int timeoutMs);
  // Waits until every task of the batch has returned.
  void Wait();

 private:
  void RunnerLoop();
  bool Done(int32_t i) const;

  platform::WorkerPool& pool_;
  mutable std::mutex mutex_;
  std::condition_variable work_, done_;
  std::thread runner_;
  std::function<void(int32_t)> task_;
  int32_t count_ = 0;
  bool pending_ = false;  // a batch waits for the runner
  bool running_ = false;  // the runner is in the pool with a batch
  std::vector<char> finished_;
  bool stop_ = false;
};
