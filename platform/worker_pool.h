// A persistent pool of worker threads that spreads the arithmetic of one
// computation over the processors: the caller hands it a count of
// independent tasks, takes part in them itself, and gets control back when
// every task is done. The threads are started once and live until the pool
// is destroyed; between calls they spin for a short while (a new call
// usually follows within microseconds) and then sleep until woken.
//
// A call ends only when its slowest task does, so a worker that the system
// stops running in the middle of a task holds everybody up. Now and then
// that is ordinary (the system runs something else for a moment); on a
// machine with more busy threads than processors it happens all the time.
// The pool therefore judges its calls in windows of at least 50 ms: a
// window in which the waits for workers added up to more than the caller's
// own work, or to more than the workers' tasks would have taken the caller,
// or in which the workers ran less than half their share of the tasks (so
// that they mostly wait for processors, and take them from the caller when
// they get them), invites one worker fewer to the calls that follow (one
// fewer than the window's calls invited, which may keep to fewer threads
// than the pool has); a run of windows without invites one more (a run that
// doubles after every withdrawal).
//
// Results never depend on the number of threads as long as the tasks of one
// call write disjoint data and whatever combines their results does so in a
// fixed order after the call: which thread runs which task is not fixed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // A pool of `threads` threads in all, the calling thread included (at
  // least 1: a pool of 1 runs every task on the caller).
  explicit WorkerPool(int32_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads of the pool, the caller included.
  int32_t Threads() const { return static_cast<int32_t>(workers_.size()) + 1; }

  // Workers invited to the next call (0 to Threads() - 1).
  int32_t Invited() const { return invited_.load(std::memory_order_relaxed); }

  // Counts a call in which the caller ran `mine` of the `count` tasks in
  // `own` seconds and spent `tail` seconds waking and waiting for the
  // `workers` it invited into the current window. A window closes once its
  // calls took kJudgeWindow seconds; its waits of more than 0.1 ms each are
  // then added up: more than the own work of the window, or than the
  // others' tasks would have taken the caller, invites one worker fewer
  // than the most its calls invited; so do workers that ran less than half
  // of what they would have at the caller's pace. A run of windows without
  // either invites one more. Call it only between calls.
  void JudgeCall(double own, double tail, int32_t mine, int32_t count, int32_t workers);
  static constexpr double kJudgeWindow = 0.05;

  // Runs task(i) for i = 0..count-1 and returns when all are done. Tasks
  // are claimed in increasing i, so put the longest first. At most
  // `threads` threads (the caller included; 0: all) work on the call: more
  // than the tasks can keep busy only add threads to wait for. A call made
  // from inside a task, or while another thread's call is running, runs
  // its tasks in order on the calling thread. Allocates nothing; a task
  // must not throw.
  template <class Task>
  void Run(int32_t count, const Task& task, int32_t threads = 0) {
    RunTasks(count, &Invoke<Task>, &task, threads);
  }

 private:
  using TaskFn = void (*)(const void*, int32_t);
  template <class Task>
  static void Invoke(const void* task, int32_t i) {
    (*static_cast<const Task*>(task))(i);
  }

  void RunTasks(int32_t count, TaskFn fn, const void* arg, int32_t threads);
  void RunInline(int32_t count, TaskFn fn, const void* arg);
  // Claims and runs tasks of the call `generation` until none is left;
  // returns how many it ran.
  int32_t Work(uint32_t generation);
  void WorkerLoop(int32_t index);

  std::vector<std::thread> workers_;
  std::mutex calling_;  // one call at a time

  // The call in progress: its task function and argument, and a ticket of
  // generation (bits 40-63), workers invited (32-39), task count (16-31)
  // and next task (0-15).
  TaskFn fn_ = nullptr;
  const void* arg_ = nullptr;
  int32_t base_ = 0;  // index of the batch's first task (calls of more than 65535 tasks)
  std::atomic<uint64_t> ticket_{0};
  std::atomic<int32_t> finished_{0};  // tasks of the call done

  // Workers 0..invited_-1 take part in calls; the others sleep on it.
  std::atomic<int32_t> invited_{0};
  // The window being judged: the seconds its calls took, the caller's own
  // work, the waits for workers, and the others' tasks at the caller's pace.
  double windowTime_ = 0, windowOwn_ = 0, windowWaits_ = 0, windowOthers_ = 0;
  double windowFairShare_ = 0;  // the workers' tasks had they kept the caller's pace
  int32_t windowWorkers_ = 0;    // the most workers a call of the window invited
  int32_t calm_ = 0;          // windows since the last withdrawal
  int32_t recoverAfter_ = 2;  // calm windows before one more worker is invited

  // Sleeping and waking: each worker sleeps on a word of its own, so that a
  // call wakes only the workers it invites.
  struct alignas(64) Sleep {
    std::atomic<uint32_t> wake{0};
    std::atomic<int32_t> asleep{0};
  };
  std::unique_ptr<Sleep[]> sleep_;
  std::atomic<int32_t> callerAsleep_{0};
  std::atomic<bool> stop_{false};
};

// Processors this process may run on (at least 1).
int32_t MachineThreadCount();

// The pool size the suite's programs use: the value of the environment
// variable SUITE_THREADS when it is a whole number from 1 to 256, else
// MachineThreadCount().
int32_t ConfiguredThreadCount();

// Blocks every signal on the calling thread: threads that compute for the
// program leave the process's signals (a resized terminal, an interrupt) to
// its own thread, where the console's handlers expect them.
void BlockSignalsOnThisThread();

// The programs' one pool, created on first use with ConfiguredThreadCount()
// threads and kept until the program ends.
WorkerPool& SharedWorkerPool();

}  // namespace platform
