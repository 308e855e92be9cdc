// The worker pool: every task of a call runs exactly once, whatever the
// number of threads, whether the workers were spinning or asleep, and when
// a call comes from inside a task or from two threads at once.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using platform::WorkerPool;

// Runs `count` tasks and checks that each index was run exactly once.
void ExpectEachTaskOnce(WorkerPool& pool, int32_t count) {
  std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
  pool.Run(count, [&](int32_t i) { hits[static_cast<size_t>(i)].fetch_add(1); });
  int32_t wrong = 0;
  for (auto& h : hits) wrong += h.load() != 1;
  EXPECT_EQ(wrong, 0) << count << " tasks on " << pool.Threads() << " threads";
}

TEST(WorkerPoolTest, EveryTaskRunsOnceOnAnyNumberOfThreads) {
  const int32_t machine = platform::MachineThreadCount();
  for (int32_t threads : {1, 2, 3, machine + 2}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    // Fewer tasks than threads, many, and more than one ticket's batch.
    for (int32_t count : {0, 1, 2, 7, 1000, 70000}) ExpectEachTaskOnce(pool, count);
    // Many calls in a row, as the steps of a run make them.
    for (int k = 0; k < 2000; ++k) ExpectEachTaskOnce(pool, 9);
  }
  EXPECT_EQ(WorkerPool(0).Threads(), 1);
}

// A call limited to a number of threads runs on at most that many.
TEST(WorkerPoolTest, CallsKeepToTheirThreadLimit) {
  WorkerPool pool(6);
  for (int32_t limit : {1, 2, 4}) {
    for (int k = 0; k < 50; ++k) {
      std::mutex m;
      std::set<std::thread::id> ran;
      std::vector<std::atomic<int>> hits(64);
      pool.Run(64, [&](int32_t i) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        hits[static_cast<size_t>(i)].fetch_add(1);
        std::lock_guard<std::mutex> lock(m);
        ran.insert(std::this_thread::get_id());
      }, limit);
      for (auto& h : hits) ASSERT_EQ(h.load(), 1);
      ASSERT_LE(ran.size(), static_cast<size_t>(limit));
    }
  }
}

// Workers that went to sleep between calls are woken by the next one.
TEST(WorkerPoolTest, SleepingWorkersWakeForTheNextCall) {
  WorkerPool pool(4);
  for (int k = 0; k < 5; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the spin
    ExpectEachTaskOnce(pool, 64);
  }
  // Tasks that take a while leave the caller waiting asleep; the last task
  // wakes it.
  std::atomic<int> done{0};
  pool.Run(4, [&](int32_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    done.fetch_add(1);
  });
  EXPECT_EQ(done.load(), 4);
}

// A call from inside a task runs inline instead of waiting for itself; a
// call while another thread's call runs does the same.
TEST(WorkerPoolTest, NestedAndConcurrentCallsComplete) {
  WorkerPool pool(4);
  std::atomic<int> inner{0};
  pool.Run(8, [&](int32_t) { pool.Run(10, [&](int32_t) { inner.fetch_add(1); }); });
  EXPECT_EQ(inner.load(), 80);

  std::atomic<int> total{0};
  auto caller = [&] {
    for (int k = 0; k < 300; ++k) pool.Run(16, [&](int32_t) { total.fetch_add(1); });
  };
  std::thread other(caller);
  caller();
  other.join();
  EXPECT_EQ(total.load(), 2 * 300 * 16);
}

// Calls are judged in windows of at least kJudgeWindow seconds. A worker
// that the system stopped for a moment (a wait of milliseconds in a window
// of short calls) leaves the workers in; windows whose waits for workers
// add up to more than the caller's own work, or to more than the workers'
// tasks would have taken the caller, leave one worker out each, and so do
// windows in which the workers ran less than half their share; after a run
// of calm windows a worker comes back, the run doubling after every
// withdrawal. Calls keep every task throughout.
TEST(WorkerPoolTest, WindowsOfWaitsForWorkersLeaveThemOutUntilCallsAreCalm) {
  WorkerPool pool(4);
  ASSERT_EQ(pool.Invited(), 3);
  // One window of like calls with three workers invited, from an empty one.
  auto window = [&](double own, double tail, int32_t mine, int32_t count) {
    for (double t = 0; t < WorkerPool::kJudgeWindow; t += own + tail)
      pool.JudgeCall(own, tail, mine, count, 3);
  };
  // Calls of 20 us (a stage of eleven bodies) and a worker away for 5 ms.
  pool.JudgeCall(20e-6, 5e-3, 1, 7, 3);
  for (double t = 20e-6 + 5e-3; t < WorkerPool::kJudgeWindow; t += 20e-6)
    pool.JudgeCall(20e-6, 0, 2, 7, 3);
  EXPECT_EQ(pool.Invited(), 3);
  // Waits as long as the work, every call: one worker out per window.
  window(1e-3, 1.1e-3, 8, 32);
  EXPECT_EQ(pool.Invited(), 2);
  // Waits shorter than the work but longer than the others' few tasks.
  window(3e-3, 0.5e-3, 31, 32);
  EXPECT_EQ(pool.Invited(), 1);
  // Waits of a few microseconds (tasks that end a little apart) are no waits.
  window(20e-6, 50e-6, 1, 4);
  EXPECT_EQ(pool.Invited(), 1);
  // No waits, but three workers that ran two tasks while the caller ran 30.
  window(3e-3, 0, 30, 32);
  EXPECT_EQ(pool.Invited(), 0);
  window(1e-5, 5e-3, 1, 2);  // nobody left to leave out
  EXPECT_EQ(pool.Invited(), 0);
  // Calm windows bring the workers back: the first after 2 x 2^4 windows
  // (four withdrawals), the next after half as many, and so on.
  int32_t windows = 0;
  while (pool.Invited() < 3 && windows < 1000) {
    window(1e-3, 0, 8, 32);
    ++windows;
  }
  EXPECT_EQ(pool.Invited(), 3);
  EXPECT_EQ(windows, 32 + 16 + 8);
  ExpectEachTaskOnce(pool, 1000);

  // Calls that keep to four threads of eight: a window held up leaves out
  // one of the three workers they used, not one of the seven idle above.
  WorkerPool wide(8);
  for (double t = 0; t < WorkerPool::kJudgeWindow; t += 2.1e-3)
    wide.JudgeCall(1e-3, 1.1e-3, 2, 7, 3);
  EXPECT_EQ(wide.Invited(), 2);

  // With every worker left out the calls run on the caller alone.
  WorkerPool solo(2);
  solo.JudgeCall(1e-3, 0.1, 1, 2, 1);
  EXPECT_EQ(solo.Invited(), 0);
  ExpectEachTaskOnce(solo, 100);
}

TEST(WorkerPoolTest, ThreadCountSetting) {
  const int32_t machine = platform::MachineThreadCount();
  EXPECT_GE(machine, 1);
  const char* saved = std::getenv("SUITE_THREADS");
  const std::string keep = saved ? saved : "";
  const struct {
    const char* value;
    int32_t expected;  // 0: the machine's count
  } cases[] = {{"1", 1}, {"3", 3}, {"256", 256}, {"0", 0},   {"257", 0},
               {"-2", 0}, {"4x", 0}, {"", 0},    {" 2", 0}, {"1000", 0}};
  for (const auto& c : cases) {
    setenv("SUITE_THREADS", c.value, 1);
    EXPECT_EQ(platform::ConfiguredThreadCount(), c.expected ? c.expected : machine)
        << '"' << c.value << '"';
  }
  unsetenv("SUITE_THREADS");
  EXPECT_EQ(platform::ConfiguredThreadCount(), machine);
  if (saved) setenv("SUITE_THREADS", keep.c_str(), 1);
}

}  // namespace
