// The worker pool: every task of a call runs exactly once, whatever the
// number of threads, whether the workers were spinning or asleep, and when
// a call comes from inside a task or from two threads at once.
#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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

// A worker that keeps the caller waiting (as one the system stops running
// would) is left out of the calls that follow; when the calls are quick
// again every worker is invited back. The results stay whole throughout.
TEST(WorkerPoolTest, WorkersThatKeepTheCallerWaitingAreLeftOutUntilCallsAreQuick) {
  WorkerPool pool(3);
  ASSERT_EQ(pool.Invited(), 2);
  const std::thread::id caller = std::this_thread::get_id();
  for (int k = 0; k < 400 && pool.Invited() == 2; ++k) {
    std::vector<std::atomic<int>> hits(16);
    pool.Run(16, [&](int32_t i) {
      const bool worker = std::this_thread::get_id() != caller;
      std::this_thread::sleep_for(std::chrono::microseconds(worker ? 5000 : 100));
      hits[static_cast<size_t>(i)].fetch_add(1);
    });
    for (auto& h : hits) ASSERT_EQ(h.load(), 1);
  }
  EXPECT_LT(pool.Invited(), 2);
  for (int k = 0; k < 2000000 && pool.Invited() < 2; ++k) ExpectEachTaskOnce(pool, 4);
  EXPECT_EQ(pool.Invited(), 2);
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
