// Workers that run the independent integration sets of a fit cycle side by
// side. The cycle hands over a batch of tasks (one per set) and keeps the
// console and the run keys on its own thread while they run; each task
// works on its own copy of the dynamics, so the results do not depend on how
// many workers there are or on which one takes a task.
//
// The interface is small on purpose: Start, Finished, WaitFor, Wait. Another
// pool that can run a batch of tasks may stand behind it, as long as it
// takes the tasks in index order: a task may wait for an earlier one (in a
// run's first cycle the partial sets wait for set 0, which records the
// planets they read back), so task 0 must never wait behind the others.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class FitSetPool {
 public:
  // threads: the number of workers; 0 takes one per processor core.
  explicit FitSetPool(int threads = 0);
  ~FitSetPool();
  FitSetPool(const FitSetPool&) = delete;
  FitSetPool& operator=(const FitSetPool&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()); }

  // Queues task(0) .. task(count - 1) and returns at once; the tasks are
  // taken in index order. The previous batch must be finished.
  void Start(int32_t count, std::function<void(int32_t)> task);
  // True when task i of the current batch has returned.
  bool Finished(int32_t i) const;
  // Waits up to timeoutMs for task i to finish; true when it has.
  bool WaitFor(int32_t i, int timeoutMs);
  // Waits until every task of the batch has returned.
  void Wait();

 private:
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable work_, done_;
  std::vector<std::thread> workers_;
  std::function<void(int32_t)> task_;
  int32_t count_ = 0, next_ = 0, running_ = 0;
  std::vector<char> finished_;
  bool stop_ = false;
};
