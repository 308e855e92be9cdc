// Uniform and normal random numbers of the suite's own generator: a
// two-term multiplicative recurrence modulo 2^31 - 1 behind a 97-entry
// shuffle table, seeded from the clock; and the processor's time-stamp
// counter.
#pragma once

#include <array>
#include <cstdint>

// State of the generators; one process-wide instance serves the programs
// (ProcessRandomState), tests inject their own.
struct RandomState {
  int64_t RandPrev = 0, RandCurr = 0;  // the two last values of the recurrence
  int32_t RandOut = 0;                 // value just produced by the recurrence
  int32_t RandY = 0;                   // value handed out last
  int32_t RandSeeded = 0;              // 1 once seeded
  std::array<int32_t, 100> RandShuffle{};  // slots 1..97 used
  int32_t GaussCached = 0;             // -1 while a second deviate is kept
  double GaussV1 = 0, GaussV2 = 0, GaussS = 0, GaussFactor = 0, GaussSecond = 0;
  // The 80-bit normal generator's kept second deviate (its own pairs).
  int32_t GaussCachedExt = 0;
  long double GaussSecondExt = 0;
};

RandomState& ProcessRandomState();

// Modulus of the recurrence, 2^31 - 1.
inline constexpr int64_t kRandModulus = 2147483647;

// Seeds the state from the two start values of the recurrence: fills the
// shuffle table with 97 steps and takes one more as the first value handed
// out.
void SeedRandom(RandomState& st, int64_t prev, int64_t curr);

// Uniform deviate in [0, 1). A negative flag (or an unseeded state) seeds
// from the seconds since midnight and the time-stamp counter first.
double UniformRandom(RandomState& st, int32_t& flag);
double UniformRandom(int32_t& flag);

// Normal deviate with mean 0 and standard deviation sigma (polar method:
// each pair serves two calls, the second scaled by its own call's sigma).
double GaussianRandom(RandomState& st, double& sigma);
double GaussianRandom(double& sigma);

// The orbit-fit program's 80-bit forms: the same sequence, the uniform
// deviate divided in 80 bits and the polar method carried out in 80 bits.
long double UniformRandomExt(RandomState& st, int32_t& flag);
long double UniformRandomExt(int32_t& flag);
long double GaussianRandomExt(RandomState& st, long double& sigma);
long double GaussianRandomExt(long double& sigma);

// The processor's time-stamp counter, read after a serialising fence.
double CpuTicks();
