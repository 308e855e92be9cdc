/*
 * Produces uniform and normal deviates from a two-term recurrence whose output is shuffled through
 * a 97-entry table. All progress lives in RandomState, so equal seeds and an equal order of calls
 * repeat the sequence; the double and extended functions draw from the same stream.
 */
#include "engine/random_numbers.h"

#include <x86intrin.h>

#include <cmath>
#include <ctime>
#include <random>

namespace {

// One step: new := (271828183 curr + 314159269 prev) mod M.
inline void Step(RandomState& st) {
  // With both terms below 2^31 the sum stays under 1.3e18 and fits in 64 bits.
  const int64_t next = (271828183LL * st.RandCurr + 314159269LL * st.RandPrev) % kRandModulus;
  st.RandPrev = st.RandCurr;
  st.RandCurr = next;
  st.RandOut = static_cast<int32_t>(next);
}

double SecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace

// Created at the first call and shared by the overloads that take no state.
RandomState& ProcessRandomState() {
  static RandomState state;
  return state;
}

void SeedRandom(RandomState& st, int64_t prev, int64_t curr) {
  st.RandPrev = prev;
  st.RandCurr = curr;
  st.RandSeeded = 1;
  // Fills slots 1 to 97; slot 0 is unused. One further step supplies RandY, which chooses the
  // first slot.
  for (int j = 1; j <= 97; ++j) {
    Step(st);
    st.RandShuffle[j] = st.RandOut;
  }
  Step(st);
  st.RandY = st.RandOut;
}

namespace {

// Advances the shuffled sequence (seeding it first when asked or needed) and
// returns the value handed out, 0 .. 2^31 - 2.
int32_t NextShuffled(RandomState& st, int32_t flag) {
  // flag is only read, so a caller that leaves it negative reseeds at each draw.
  if (flag < 0 || st.RandSeeded == 0) {
    // The platform generator serves only to spread the clock into a seed.
    std::minstd_rand platform(static_cast<uint32_t>(SecondsSinceMidnight()));
    const double u = std::generate_canonical<double, 32>(platform);
    const int64_t prev = static_cast<int64_t>(std::fmod(CpuTicks(), static_cast<double>(kRandModulus)));
    const int64_t curr = static_cast<int64_t>(std::nearbyint(kRandModulus * u)) % kRandModulus;
    SeedRandom(st, prev, curr);
  }
  // The last value handed out picks the next slot: half the modulus gives 48 + 1 = 49. That slot
  // is then refilled from the recurrence.
  const int32_t j = static_cast<int32_t>((97LL * st.RandY) / kRandModulus) + 1;
  st.RandY = st.RandShuffle[j];
  Step(st);
  st.RandShuffle[j] = st.RandOut;
  return st.RandY;
}

}  // namespace

double UniformRandom(RandomState& st, int32_t& flag) {
  return static_cast<double>(NextShuffled(st, flag)) / kRandModulus;
}

long double UniformRandomExt(RandomState& st, int32_t& flag) {
  return static_cast<long double>(NextShuffled(st, flag)) / kRandModulus;
}

long double UniformRandomExt(int32_t& flag) { return UniformRandomExt(ProcessRandomState(), flag); }

double UniformRandom(int32_t& flag) { return UniformRandom(ProcessRandomState(), flag); }

double GaussianRandom(RandomState& st, double& sigma) {
  st.GaussS = 0;
  if (st.GaussCached == 0) {
    int32_t keep = 0;
    // Polar method: points outside the unit circle are rejected, as is s = 0, where the logarithm
    // and division fail.
    do {
      st.GaussV1 = 2 * UniformRandom(st, keep) - 1;
      st.GaussV2 = 2 * UniformRandom(st, keep) - 1;
      st.GaussS = st.GaussV1 * st.GaussV1 + st.GaussV2 * st.GaussV2;
    } while (!(st.GaussS > 0 && st.GaussS < 1));
    st.GaussFactor = std::sqrt(-2 * std::log(st.GaussS) / st.GaussS);
    // Stored without sigma, so the next call can scale it by its own.
    st.GaussSecond = st.GaussFactor * st.GaussV1;
    st.GaussCached = -1;
    return st.GaussV2 * sigma * st.GaussFactor;
  }
  st.GaussCached = 0;
  return st.GaussSecond * sigma;
}

double GaussianRandom(double& sigma) { return GaussianRandom(ProcessRandomState(), sigma); }

long double GaussianRandomExt(RandomState& st, long double& sigma) {
  // Has its own cache, separate from that of the double version.
  if (st.GaussCachedExt == 0) {
    int32_t keep = 0;
    long double v1, v2, s;
    do {
      v1 = 2 * UniformRandomExt(st, keep) - 1;
      v2 = 2 * UniformRandomExt(st, keep) - 1;
      s = v1 * v1 + v2 * v2;
    } while (!(s > 0 && s < 1));
    const long double factor = std::sqrt(-2 * std::log(s) / s);
    st.GaussSecondExt = factor * v1;
    st.GaussCachedExt = -1;
    return v2 * sigma * factor;
  }
  st.GaussCachedExt = 0;
  return st.GaussSecondExt * sigma;
}

long double GaussianRandomExt(long double& sigma) {
  return GaussianRandomExt(ProcessRandomState(), sigma);
}

double CpuTicks() {
  // The fence lets earlier instructions finish before the counter is read.
  _mm_lfence();
  return static_cast<double>(__rdtsc());
}
