#include "platform/worker_pool.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// True on a thread while it runs a task (or a pool's inline call): a call
// made from there runs inline instead of waiting for itself.
thread_local bool tInsideTask = false;

// How long a waiting thread spins before it sleeps. Workers wait between
// the calls of one integration step and between steps (microseconds);
// longer gaps are the user's, where sleeping costs nothing.
constexpr std::chrono::microseconds kWorkerSpin{200};
constexpr std::chrono::microseconds kCallerSpin{200};

inline void CpuRelax() { __builtin_ia32_pause(); }

inline uint32_t Generation(uint64_t t) { return static_cast<uint32_t>(t >> 40); }
inline int32_t InvitedWorkers(uint64_t t) { return static_cast<int32_t>((t >> 32) & 0xff); }
inline int32_t TaskCount(uint64_t t) { return static_cast<int32_t>((t >> 16) & 0xffff); }
inline int32_t NextTask(uint64_t t) { return static_cast<int32_t>(t & 0xffff); }
constexpr int32_t kMaxBatch = 0xffff;
constexpr int32_t kMaxThreads = 256;

// A call waited for a worker when the wait after the caller's own tasks was
// longer than this (a worker the system stops running is away for up to a
// scheduler's time slice, milliseconds; tasks that finish a little apart
// cost microseconds).
constexpr double kStallFloor = 100e-6;
// Calm windows before one more worker is invited: doubled after every
// withdrawal, halved (down to the first value) after every worker added
// back.
constexpr int32_t kFirstRecovery = 2;
constexpr int32_t kLastRecovery = 128;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Spins until done() holds or the time is up; true when done() holds.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds budget) {
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t k = 1;; ++k) {
    if (done()) return true;
    CpuRelax();
    if ((k & 63) == 0 && std::chrono::steady_clock::now() - start > budget) return done();
  }
}

struct InsideTask {
  bool was = tInsideTask;
  InsideTask() { tInsideTask = true; }
  ~InsideTask() { tInsideTask = was; }
};

}  // namespace

WorkerPool::WorkerPool(int32_t threads) {
  const int32_t n = std::clamp<int32_t>(threads, 1, kMaxThreads) - 1;
  invited_.store(n);
  sleep_ = std::make_unique<Sleep[]>(static_cast<size_t>(std::max(n, 1)));
  workers_.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

WorkerPool::~WorkerPool() {
  stop_.store(true);
  for (size_t i = 0; i < workers_.size(); ++i) {
    sleep_[i].wake.fetch_add(1);
    sleep_[i].wake.notify_one();
  }
  invited_.fetch_add(kMaxThreads);
  invited_.notify_all();
  for (auto& t : workers_) t.join();
}

void WorkerPool::RunInline(int32_t count, TaskFn fn, const void* arg) {
  InsideTask inside;
  for (int32_t i = 0; i < count; ++i) fn(arg, i);
}

void WorkerPool::RunTasks(int32_t count, TaskFn fn, const void* arg, int32_t threads) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1 || tInsideTask) return RunInline(count, fn, arg);
  std::unique_lock<std::mutex> lock(calling_, std::try_to_lock);
  if (!lock.owns_lock()) return RunInline(count, fn, arg);

  for (int32_t base = 0; base < count; base += kMaxBatch) {
    const int32_t batch = std::min(count - base, kMaxBatch);
    const int32_t invited = std::min(invited_.load(std::memory_order_relaxed),
                                     threads > 0 ? threads - 1 : kMaxThreads);
    if (invited == 0) {
      // Nobody invited: the calls run here, and after a while a worker is
      // invited again.
      const double start = Seconds();
      {
        InsideTask inside;
        for (int32_t i = 0; i < batch; ++i) fn(arg, base + i);
      }
      if (invited_.load(std::memory_order_relaxed) == 0)
        JudgeCall(Seconds() - start, 0, batch, batch, 0);
      continue;
    }
    fn_ = fn;
    arg_ = arg;
    base_ = base;
    finished_.store(0, std::memory_order_relaxed);
    const uint32_t generation = (Generation(ticket_.load(std::memory_order_relaxed)) + 1) & 0xffffff;
    ticket_.store(static_cast<uint64_t>(generation) << 40 | static_cast<uint64_t>(invited) << 32 |
                  static_cast<uint64_t>(batch) << 16);
    // Invited workers that slept must be woken, which takes a while and
    // counts with the wait for them. After a pause of the user's that is one
    // slow call in a window; calls that keep finding their workers asleep (a
    // machine too busy to run them while they wait for the next call) are
    // slow calls that the window must see.
    const double call = Seconds();
    bool woke = false;
    for (int32_t i = 0; i < invited; ++i) {
      if (sleep_[i].asleep.load() == 0) continue;
      woke = true;
      sleep_[i].wake.fetch_add(1);
      sleep_[i].wake.notify_one();
    }
    const double start = woke ? Seconds() : call;
    int32_t mine = 0;
    {
      InsideTask inside;
      mine = Work(generation);
    }
    const double own = Seconds();
    // The other threads' tasks: spin, then sleep until the last one ends.
    auto allDone = [&] { return finished_.load(std::memory_order_acquire) == batch; };
    if (!SpinUntil(allDone, kCallerSpin)) {
      for (;;) {
        callerAsleep_.store(1);
        const int32_t f = finished_.load();
        if (f == batch) break;
        finished_.wait(f);
      }
      callerAsleep_.store(0);
    }
    JudgeCall(own - start, (start - call) + (Seconds() - own), mine, batch, invited);
  }
}

void WorkerPool::JudgeCall(double own, double tail, int32_t mine, int32_t count,
                           int32_t workers) {
  windowTime_ += own + tail;
  windowOwn_ += own;
  if (tail > kStallFloor) windowWaits_ += tail;
  // The others' tasks at the caller's pace (a caller that ran none only
  // waited: its wait stands for them), and what the workers invited would
  // have done at that pace, as many as the tasks could keep busy.
  windowOthers_ += mine > 0 ? own * (count - mine) / mine : tail;
  windowFairShare_ += own * std::min(workers, count - 1);
  windowWorkers_ = std::max(windowWorkers_, workers);
  if (windowTime_ < kJudgeWindow) return;
  // Waits longer than the own work: the last worker invited costs more than
  // it brings; longer than the others' tasks: the calls were slower than the
  // caller alone; workers that did less than half their share: they are not
  // running, and their waiting only takes the processors from the caller.
  const bool heldUp = windowWaits_ > windowOwn_ || windowWaits_ > windowOthers_ ||
                      2 * windowOthers_ < windowFairShare_;
  windowTime_ = windowOwn_ = windowWaits_ = windowOthers_ = windowFairShare_ = 0;
  const int32_t invited = invited_.load(std::memory_order_relaxed);
  const int32_t used = std::min(invited, windowWorkers_);
  windowWorkers_ = 0;
  if (heldUp) {
    // One worker fewer than the calls used: calls that keep to fewer
    // threads than the pool has would not notice a worker left out above
    // their limit.
    invited_.store(std::max(used - 1, 0), std::memory_order_relaxed);
    recoverAfter_ = std::min(recoverAfter_ * 2, kLastRecovery);
    calm_ = 0;
    return;
  }
  if (++calm_ < recoverAfter_ || invited >= static_cast<int32_t>(workers_.size())) return;
  calm_ = 0;
  recoverAfter_ = std::max(recoverAfter_ / 2, kFirstRecovery);
  invited_.store(invited + 1);
  invited_.notify_all();
}

int32_t WorkerPool::Work(uint32_t generation) {
  int32_t ran = 0;
  uint64_t t = ticket_.load(std::memory_order_acquire);
  while (Generation(t) == generation && NextTask(t) < TaskCount(t)) {
    if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel,
                                       std::memory_order_acquire))
      continue;
    // The claim succeeded, so the call is still running and its fields hold.
    fn_(arg_, base_ + NextTask(t));
    ++ran;
    finished_.fetch_add(1);
    if (callerAsleep_.load() != 0) finished_.notify_one();
    t = ticket_.load(std::memory_order_acquire);
  }
  return ran;
}

void WorkerPool::WorkerLoop(int32_t index) {
  BlockSignalsOnThisThread();
  tInsideTask = true;
  uint32_t served = 0;
  bool taking = true;  // took part in the last call
  for (;;) {
    // Not invited: sleep until the invitation reaches this worker.
    for (int32_t r = invited_.load(); index >= r && !stop_.load(); r = invited_.load())
      invited_.wait(r);
    auto fresh = [&] {
      return Generation(ticket_.load(std::memory_order_acquire)) != served || stop_.load();
    };
    // A worker that took part in the last call spins for the next one; one
    // that was left out of it sleeps until a call invites it.
    if (!(taking && SpinUntil(fresh, kWorkerSpin))) {
      Sleep& me = sleep_[static_cast<size_t>(index)];
      const uint32_t w = me.wake.load();
      me.asleep.store(1);
      if (!fresh()) me.wake.wait(w);
      me.asleep.store(0);
    }
    if (stop_.load()) return;
    const uint64_t t = ticket_.load(std::memory_order_acquire);
    if (Generation(t) == served) continue;
    served = Generation(t);
    taking = index < InvitedWorkers(t);
    if (taking) Work(served);
  }
}

void BlockSignalsOnThisThread() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

int32_t MachineThreadCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? static_cast<int32_t>(h) : 1;
}

int32_t ConfiguredThreadCount() {
  if (const char* s = std::getenv("SUITE_THREADS")) {
    const size_t len = std::strlen(s);
    if (len >= 1 && len <= 3 && std::all_of(s, s + len, [](char c) { return c >= '0' && c <= '9'; })) {
      const int v = std::atoi(s);
      if (v >= 1 && v <= 256) return v;
    }
  }
  return MachineThreadCount();
}

WorkerPool& SharedWorkerPool() {
  static WorkerPool pool(ConfiguredThreadCount());
  return pool;
}

}  // namespace platform
