// A step allocates nothing: counted through the global allocation functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "integrator_fixture.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The forms that do not throw too, so that every allocation of the test
// program (std::stable_sort's buffer among them) goes to the same heap as its
// release.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
// g++ takes the free() of these for a release of memory from operator new,
// not seeing that operator new is replaced above with malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

double NoClock() { return 0; }

TEST(AllocationTest, StepsAndDriverPassesAllocateNothing) {
  IntegratorFixture f(60);
  BodyTable& b = f.bodies;
  b.LastMajorBody = b.LastPerturber = 3;
  b.MoonIndex = 3;
  b.EarthIndex = 2;
  f.options.PointMassOnly = 0;
  f.options.AdaptiveStep = -1;
  f.options.LightTime = -1;
  f.options.NonGravModel = -1;
  f.options.AsymmetricNonGrav = -1;
  f.SetBody(0, 2e6, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 3, 60, 0, 0, 0, 1.5L, 0);
  f.SetBody(2, 6, -150, 0, 0, 0, -1.0L, 0);
  f.SetBody(3, 0.07L, 0.38L, 0, 0, 0, 0.09L, 0);
  f.SetBody(4, 0, 400, 30, 0, 0.1L, 0.6L, 0.01L);
  b.ListParam[4] = 20;
  b.NonGravA1[4] = 1e-9;
  // Enough minor bodies for the worker pool to share them out.
  const int32_t n = 44;
  for (int32_t i = 5; i <= n; ++i) {
    f.SetBody(i, 0, 300 + 7 * i, 20, 0, 0, 0.6L, 0.01L);
    b.NonGravA2[i] = 1e-10;
  }
  f.run.BaseStep = 1;
  f.Prepare(n, 1);
  StepDriverState d;
  d.Resize(f.bodies.Capacity + 2);
  d.PassClock = NoClock;
  StartStepDriver(d, f.run);
  int32_t counter = 0;
  const long before = gAllocations.load();
  for (int s = 0; s < 3; ++s) {
    f.Step(n, 8);
    StepDriverPass(f.ctx, f.work, d, 7, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                   b.VelX.data(), b.VelY.data(), b.VelZ.data(), counter);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
