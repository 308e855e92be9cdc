/*
 * Lists candidate pairs, body with body or body with star, by coarse box tests in single
 * precision. The close-approach filter compares positions; the conjunction and star filters
 * compare unit directions from the centre body and keep the previous directions in PairSearchWork,
 * so their calls must follow the steps in order. Sweeps run along one sorted coordinate, with Tag
 * leading from a sorted position back to its body. Pairs are added at PairCount, which is not
 * reset here, and the bodies involved are marked with -1 in PairFlag. SortDirections builds the
 * star zones that PrepareSkyZones then scans.
 */
#include "engine/pair_search.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Appends a pair without the capacity test (the callers make their own).
void Append(SearchArrays& s, int32_t first, int32_t second) {
  // PairCount, not the vector size, is the length of the list: slots left beyond it are
  // overwritten, and the vectors grow only once those are used up.
  const size_t k = static_cast<size_t>(s.PairCount);
  if (k < s.PairFirst.size()) {
    s.PairFirst[k] = first;
    s.PairSecond[k] = second;
  } else {
    s.PairFirst.push_back(first);
    s.PairSecond.push_back(second);
  }
  ++s.PairCount;
}

// Indices outside the flag table are ignored, so callers may pass a negative "no body" value.
void Flag(SearchArrays& s, int32_t i) {
  if (i >= 0 && static_cast<size_t>(i) < s.PairFlag.size()) s.PairFlag[i] = -1;
}

// Both ends of the range are included, and one member inside it is enough to keep the pair.
bool InRange(const OptionFlags& o, int32_t a, int32_t b) {
  if (o.SearchRangeOn == 0) return true;
  auto in = [&](int32_t i) { return i >= o.SearchRangeFirst && i <= o.SearchRangeLast; };
  return in(a) || in(b);
}

// Room for one more pair in a growing list: the size doubles when full, up
// to eight times the capacity; false (after the warning) beyond.
bool Room(SearchArrays& s, PairSearchWork& w) {
  // ListSize persists between calls and starts at 0, hence the lift to the capacity. With a
  // capacity of 1000 it goes 1000, 2000, 4000, 8000; at 8000 pairs the next doubling would pass
  // the bound and the pair is refused.
  if (w.ListSize < s.PairCapacity) w.ListSize = s.PairCapacity;
  if (s.PairCount < w.ListSize) return true;
  if (w.ListSize * 2 > 8 * s.PairCapacity) {
    if (w.WarnTooManyBodies) w.WarnTooManyBodies();
    return false;
  }
  w.ListSize *= 2;
  return true;
}

// Sorts body numbers 0..n and leaves key untouched, so key[tag[p]] ascends with p. The sort is
// stable: bodies with equal keys keep their numerical order.
void SortWithTag(const std::vector<float>& key, int32_t n, std::vector<int32_t>& tag) {
  tag.resize(static_cast<size_t>(n) + 1);
  std::iota(tag.begin(), tag.end(), 0);
  std::stable_sort(tag.begin(), tag.end(), [&](int32_t p, int32_t q) { return key[p] < key[q]; });
}

}  // namespace

void FindCloseApproachPairs(const OptionFlags& o, const BodyTable& bt, int32_t n, double limit,
                            std::vector<float>& x1, const std::vector<float>& y1,
                            const std::vector<float>& z1, const std::vector<float>& x2,
                            const std::vector<float>& y2, const std::vector<float>& z2,
                            SearchArrays& s, PairSearchWork& w) {
  const float nearBound = static_cast<float>(limit + 1);
  const float farBound = static_cast<float>(limit + 8);
  const int32_t f = o.SearchFirstBody;

  if (f >= 0) {
    // One body against the partner range: no capacity, name or range test.
    const int32_t lo = o.SearchSecondBody >= 0 ? o.SearchSecondBody : 0;
    // The upper end is inclusive, so a chosen partner gives exactly one pass.
    const int32_t hi = o.SearchSecondBody >= 0 ? o.SearchSecondBody : n;
    for (int32_t i = lo; i <= hi; ++i) {
      if (i == f) continue;
      if (std::fabs(x1[i] - x1[f]) < farBound && std::fabs(y1[i] - y1[f]) < farBound &&
          std::fabs(z1[i] - z1[f]) < farBound) {
        Append(s, f, i);
        Flag(s, f);
        Flag(s, i);
      }
    }
    Flag(s, f);
  } else {
    const size_t size = static_cast<size_t>(n) + 1;
    w.A.resize(size);
    w.B.resize(size);
    w.C.resize(size);
    for (int32_t i = 0; i <= n; ++i) {
      // Must run before x1 is sorted, while x1[i] still belongs to body i. The doubling makes the
      // difference between two bodies' entries twice their relative displacement, which widens the
      // boxes below.
      w.A[i] = 2 * (x1[i] - x2[i]);
      w.B[i] = 2 * (y1[i] - y2[i]);
      w.C[i] = 2 * (z1[i] - z2[i]);
    }
    SortWithTag(x1, n, w.Tag);
    w.Sorted.resize(size);
    // From here on x1[p] belongs to body Tag[p], while y1, z1, A, B and C are still indexed by
    // body. The copy through Sorted is needed because reordering in place would overwrite values
    // not yet read.
    for (int32_t p = 0; p <= n; ++p) w.Sorted[p] = x1[w.Tag[p]];
    std::copy(w.Sorted.begin(), w.Sorted.end(), x1.begin());

    for (int32_t p = 0; p < n; ++p) {
      const int32_t a = w.Tag[p];
      for (int32_t q = p + 1; q <= n; ++q) {
        const int32_t b = w.Tag[q];
        if (!InRange(o, a, b)) continue;
        const float dx = x1[q] - x1[p];
        // A rejected partner ends the sweep only beyond farBound, since a later body may have a
        // larger motion term. For limit 10 the bounds are 11 and 18: with a motion term of 2, dx =
        // 15 is skipped and dx = 19 stops the loop.
        if (dx > nearBound + std::fabs(w.A[a] - w.A[b])) {
          if (dx > farBound) break;
          continue;
        }
        if (!(std::fabs(y1[a] - y1[b]) < nearBound + std::fabs(w.B[a] - w.B[b]))) continue;
        if (!(std::fabs(z1[a] - z1[b]) < nearBound + std::fabs(w.C[a] - w.C[b]))) continue;
        // Bodies with equal name keys are not paired; the test applies only when both have an
        // entry in the table.
        if (static_cast<size_t>(a) < bt.NameKey.size() && static_cast<size_t>(b) < bt.NameKey.size() &&
            bt.NameKey[a] == bt.NameKey[b])
          continue;
        // The capacity is a fixed limit here, unlike in the filters that let the list grow through
        // Room.
        if (s.PairCount >= s.PairCapacity) {
          if (w.WarnTooManyBodies) w.WarnTooManyBodies();
          return;
        }
        Append(s, std::min(a, b), std::max(a, b));
        Flag(s, a);
        Flag(s, b);
      }
    }
  }
  Flag(s, 0);
  Flag(s, bt.CentreBody);
}

void FindConjunctionPairs(const OptionFlags& o, const BodyTable& bt, int32_t n, int32_t firstStep,
                          double limit, const std::vector<float>& x1,
                          const std::vector<float>& y1, const std::vector<float>& z1,
                          const std::vector<float>& x2, const std::vector<float>& y2,
                          const std::vector<float>& z2, SearchArrays& s, PairSearchWork& w) {
  const int32_t O = bt.CentreBody;
  const int32_t first = o.SearchFirstBody, second = o.SearchSecondBody;
  const int32_t moon = bt.MoonIndex;

  if (o.OppositionSearch != 0 || o.QuadratureSearch != 0 || o.ElongationSearch != 0) {
    if (first < 0 || first > n) return;  // these modes measure from one chosen body
    Flag(s, first);
    Flag(s, O);
    if (second >= 0 || o.MoonSunEvents != 0) {
      Append(s, first, second);
      Flag(s, second);
      return;
    }
    // No direction test is made in these modes: each other index from 0 to n becomes a partner.
    for (int32_t i = 0; i <= n; ++i) {
      if (i == first) continue;
      Append(s, first, i);
      Flag(s, i);
    }
    return;
  }

  // For limit 0.02 this gives a = 0.035, bnd = 0.535, c = 0.555 and e = 0.075. With both bodies
  // chosen a is tripled to 0.105 before the others are derived from it.
  float a = static_cast<float>(1.5 * limit + 0.005);
  if (first >= 0 && second >= 0) a *= 3;
  const float bnd = a + 0.5f, c = bnd + 0.02f, e = a + 0.04f;

  // Unit directions from the centre body at the end of the step, and the
  // rates from the directions at its start.
  const size_t size = static_cast<size_t>(n) + 1;
  for (auto* v : {&w.U, &w.V, &w.W, &w.dU, &w.dV, &w.dW}) v->assign(size, 0.0f);
  // On the first step, or when the stored directions are too few, the previous directions come
  // from x2, y2, z2; otherwise those saved by the last call are used.
  const bool fresh = firstStep != 0 || w.PrevU.size() < size;
  if (w.PrevU.size() < size) {
    w.PrevU.resize(size, 0.0f);
    w.PrevV.resize(size, 0.0f);
    w.PrevW.resize(size, 0.0f);
  }
  for (int32_t i = 0; i <= n; ++i) {
    // The centre body has no direction from itself; the division would be 0 / 0.
    if (i == O) continue;
    float dx = x1[i] - x1[O], dy = y1[i] - y1[O], dz = z1[i] - z1[O];
    float r = std::sqrt(dx * dx + dy * dy + dz * dz);
    w.U[i] = dx / r;
    w.V[i] = dy / r;
    w.W[i] = dz / r;
    if (fresh) {
      dx = x2[i] - x2[O];
      dy = y2[i] - y2[O];
      dz = z2[i] - z2[O];
      r = std::sqrt(dx * dx + dy * dy + dz * dz);
      w.PrevU[i] = dx / r;
      w.PrevV[i] = dy / r;
      w.PrevW[i] = dz / r;
    }
    // The change over the step, enlarged by three eighths as a margin.
    w.dU[i] = 1.375f * (w.U[i] - w.PrevU[i]);
    w.dV[i] = 1.375f * (w.V[i] - w.PrevV[i]);
    w.dW[i] = 1.375f * (w.W[i] - w.PrevW[i]);
  }
  // Saved before any body is parked, so the next call gets real directions and not the marker
  // value 8.
  for (int32_t i = 0; i <= n; ++i) {
    w.PrevU[i] = w.U[i];
    w.PrevV[i] = w.V[i];
    w.PrevW[i] = w.W[i];
  }
  // Takes a body out of the sweep: 8 is far outside the range -1..1 of a direction component, so
  // the body sorts to the end. Two parked bodies would match each other, which is why the sweep
  // limits below stop short of them.
  auto park = [&](int32_t i) {
    if (i < 0 || i > n) return;
    w.U[i] = w.V[i] = w.W[i] = 8;
    w.dU[i] = w.dV[i] = w.dW[i] = 0;
  };
  park(O);

  const bool sorted = o.MoonEvents == 0 && first < 0;
  int32_t lastConsidered = n;
  if (sorted) {
    // The last position that still has an unparked partner after it. For n = 10 with the centre
    // body and the Moon parked at positions 9 and 10, p runs to 7 and q to 8; without a Moon model
    // they run to 8 and 9.
    lastConsidered = bt.NoMoonModel != 0 ? n - 2 : n - 3;
    if (bt.NoMoonModel == 0) park(moon);
    SortWithTag(w.W, n, w.Tag);
  } else {
    w.Tag.resize(size);
    std::iota(w.Tag.begin(), w.Tag.end(), 0);
  }
  auto Wsorted = [&](int32_t p) { return w.W[w.Tag[p]]; };

  // Fast movers, in sorted order.
  std::vector<int32_t> fast;
  // Both fast and isFast refer to sorted positions, not bodies. In the unsorted modes Tag is the
  // identity, so there the two agree.
  std::vector<char> isFast(size, 0), used;
  const int32_t fastLast = o.MoonSunEvents != 0 ? 0 : n;
  for (int32_t p = 0; p <= fastLast; ++p)
    if (std::fabs(w.dW[w.Tag[p]]) > 0.0225f) {
      fast.push_back(p);
      isFast[p] = 1;
    }

  const int32_t innerLast = bt.NoMoonModel != 0 ? n - 1 : n - 2;
  int32_t pFrom = 0, pTo = lastConsidered;
  if (second >= 0 && o.MoonEvents == 0) pFrom = pTo = second;
  if (o.MoonSunEvents != 0) pFrom = pTo = 0;

  // Appends (x, y) with the lower index first (the Moon second in a Moon search).
  auto add = [&](int32_t x, int32_t y) {
    if (!Room(s, w)) return false;
    if (o.MoonEvents != 0) {
      if (x == moon) std::swap(x, y);
    } else if (x > y) {
      std::swap(x, y);
    }
    Append(s, x, y);
    Flag(s, x);
    Flag(s, y);
    return true;
  };

  for (int32_t p = pFrom; p <= pTo; ++p) {
    if (p < 0 || p > n) continue;
    const int32_t ba = w.Tag[p];
    // A fast mover gets a much larger stop bound along W. For limit 0.02 it is 0.535 instead of
    // 0.08.
    float wb = isFast[p] ? bnd : a + 0.045f;
    int32_t qFrom = p + 1, qTo = innerLast;
    if (o.MoonEvents != 0) {
      // Body 0 is passed over in a Moon search unless MoonSunEvents asks for it.
      if (ba == moon || ba == O || (ba == 0 && o.MoonSunEvents == 0)) continue;
      qFrom = qTo = moon;
    } else if (first >= 0) {
      if (ba == first) continue;
      qFrom = qTo = first;
      if (first <= n && isFast[first]) wb = bnd;
    }
    const float t = wb / 4;
    // One mark per entry of fast, cleared for each p; it keeps the second sweep from adding a
    // partner that this one has already listed.
    used.assign(fast.size(), 0);
    for (int32_t q = qFrom; q <= qTo; ++q) {
      if (q < 0 || q > n) continue;
      const int32_t bb = w.Tag[q];
      if (bb == ba || bb == O) continue;
      if (!InRange(o, ba, bb)) continue;
      float dz = Wsorted(q) - Wsorted(p);
      // Without sorting the difference can have either sign; in sorted order q > p makes it
      // non-negative.
      if (!sorted) dz = std::fabs(dz);
      // With a = 0.035, wb = 0.08 and rates differing by 0.01, dz = 0.06 fails but the sweep goes
      // on, because a later body may have a larger rate; dz = 0.09 ends it.
      if (dz >= a + std::fabs(w.dW[ba] - w.dW[bb])) {
        if (dz >= wb) break;
        continue;
      }
      if (!(std::fabs(w.V[ba] - w.V[bb]) < t + std::fabs(w.dV[ba] - w.dV[bb]))) continue;
      if (!(std::fabs(w.U[ba] - w.U[bb]) < t + std::fabs(w.dU[ba] - w.dU[bb]))) continue;
      if (!add(ba, bb)) return;
      if (isFast[q])
        for (size_t k = 0; k < fast.size(); ++k)
          if (fast[k] == q) used[k] = 1;
    }
    // With a chosen first body the only possible partner has just been tested.
    if (first >= 0) continue;
    // Fast movers beyond the first sweep's stop bound.
    for (size_t k = 0; k < fast.size(); ++k) {
      const int32_t q = fast[k];
      // Only partners later in the order are taken, so a pair is not listed again with its roles
      // exchanged.
      if (q <= p || used[k]) continue;
      if (sorted && q > innerLast) continue;
      const int32_t bb = w.Tag[q];
      if (bb == ba || bb == O) continue;
      if (o.MoonEvents != 0 && bb != moon) continue;
      if (!InRange(o, ba, bb)) continue;
      float dz = Wsorted(q) - Wsorted(p);
      if (!sorted) dz = std::fabs(dz);
      // The same tests with the wider bounds bnd and e. Positions in fast ascend, so in sorted
      // order dz only grows and c can end the loop; in a Moon search only the Moon gets this far.
      if (dz >= bnd + std::fabs(w.dW[ba] - w.dW[bb])) {
        if (dz >= c) break;
        continue;
      }
      if (!(std::fabs(w.V[ba] - w.V[bb]) < e + std::fabs(w.dV[ba] - w.dV[bb]))) continue;
      if (!(std::fabs(w.U[ba] - w.U[bb]) < e + std::fabs(w.dU[ba] - w.dU[bb]))) continue;
      if (!add(ba, bb)) return;
    }
  }
  if (o.MultipleConjunction != 0 && n < 4022)
    for (int32_t i = 0; i <= n; ++i) Flag(s, i);
  Flag(s, O);
}

void SortDirections(int32_t count, std::vector<double>& values, StarZones& zones,
                    std::vector<int32_t>& rank) {
  const int32_t zs = count < 256 ? 32 : 256;
  zones.ZoneCount = zs;
  // Slot 0 and slot count + 1 stay outside the sort; PrepareSkyZones uses slot 0 for a single
  // chosen star.
  zones.SortTag.resize(static_cast<size_t>(count) + 2);
  std::iota(zones.SortTag.begin(), zones.SortTag.end(), 0);
  if (rank.size() < static_cast<size_t>(count) + 2) rank.resize(static_cast<size_t>(count) + 2, 0);
  std::stable_sort(zones.SortTag.begin() + 1, zones.SortTag.begin() + count + 1,
                   [&](int32_t p, int32_t q) { return values[p] < values[q]; });
  std::vector<double> sortedValues(static_cast<size_t>(count) + 1);
  for (int32_t i = 1; i <= count; ++i) sortedValues[i] = values[zones.SortTag[i]];
  for (int32_t i = 1; i <= count; ++i) values[i] = sortedValues[i];

  zones.ZoneStart.assign(static_cast<size_t>(zs) + 1, 1);
  int32_t last = 0;
  for (int32_t i = 1; i <= count; ++i) {
    rank[zones.SortTag[i]] = i;
    // With 32 zones z = 0.5 falls in zone 24, and z = 1 in zone 32, hence the zs + 1 entries.
    // Three stars in zones 3, 3 and 7 give start 1 for zones 0 to 3 and start 3 from zone 4 on.
    const int32_t k = static_cast<int32_t>(std::floor((values[i] + 1) * zs * 0.5));
    if (k > last) {
      // Empty zones between the last star's zone and this one start here
      // too, so that a scan from any zone start misses no star above it.
      for (int32_t m = last + 1; m <= zs; ++m) zones.ZoneStart[m] = i;
      last = std::min(k, zs);
    }
  }
  zones.HighestStarZone = last;
  // Zones above the highest star point to the last star and not past it, so they can serve as an
  // inclusive scan end.
  for (int32_t m = last + 1; m <= zs; ++m) zones.ZoneStart[m] = count;
}

void PrepareSkyZones(const OptionFlags& o, const BodyTable& bt, int32_t n, int32_t firstStep,
                     double limit, const std::vector<float>& x1, const std::vector<float>& y1,
                     const std::vector<float>& z1, const std::vector<double>& starX,
                     const std::vector<double>& starY, StarZones& zones, SearchArrays& s,
                     PairSearchWork& w) {
  const int32_t O = bt.CentreBody, moon = bt.MoonIndex, first = o.SearchFirstBody;
  const int32_t zs = zones.ZoneCount;
  double a = limit + 0.005;
  if (o.CustomPoint != 0 && o.Ecliptic != 0 && limit < 0.6) a += 0.41;
  // Half-width of the scan in zones. Limit 0.02 gives a = 0.025 and nz = 4; with 256 zones, each
  // 1/128 high, that spans 0.031.
  const int32_t nz = static_cast<int32_t>(std::nearbyint(120 * a + 1));
  const bool moonModel = bt.NoMoonModel == 0;

  const size_t size = static_cast<size_t>(n) + 1;
  for (auto* v : {&w.U, &w.V, &w.W, &w.dU, &w.dV, &w.dW}) v->assign(size, 0.0f);
  if (w.PrevU.size() < size) {
    w.PrevU.resize(size, 0.0f);
    w.PrevV.resize(size, 0.0f);
    w.PrevW.resize(size, 0.0f);
  }
  // dU and dV hold the tolerance bands of this filter.
  auto considered = [&](int32_t i) {
    if (i == O) return false;
    if (first >= 0) return i == first;
    if (!moonModel) return true;
    if (o.MoonEvents != 0) return i == moon;
    return i != moon;
  };
  for (int32_t i = 0; i <= n; ++i) {
    if (i == O) {
      w.U[i] = w.V[i] = w.W[i] = 8;
      continue;
    }
    const float dx = x1[i] - x1[O], dy = y1[i] - y1[O], dz = z1[i] - z1[O];
    const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
    w.U[i] = dx / r;
    w.V[i] = dy / r;
    w.W[i] = dz / r;
    const float dW = 1.125f * (w.W[i] - w.PrevW[i]);
    // Band = limit + motion in the coordinate + an eighth of the W motion. For a = 0.025, dW =
    // 0.08 and a change of 0.04 in U, base is 0.035 and dU is 0.08.
    const float base = 0.125f * std::fabs(dW) + static_cast<float>(a);
    w.dU[i] = 1.125f * std::fabs(w.U[i] - w.PrevU[i]) + base;
    w.dV[i] = 1.125f * std::fabs(w.V[i] - w.PrevV[i]) + base;
    w.dW[i] = dW;
    // The stored directions do not describe the preceding step yet, so a fixed band replaces the
    // measured motion.
    if (firstStep != 0) w.dU[i] = w.dV[i] = w.dW[i] = static_cast<float>(a + 0.04);
    if (o.CustomPoint != 0 && o.Precession == 0) w.dU[i] = w.dV[i] = w.dW[i] = 2;
    w.PrevU[i] = w.U[i];
    w.PrevV[i] = w.V[i];
    w.PrevW[i] = w.W[i];
  }
  if (moonModel && o.MoonEvents == 0 && first < 0 && moon <= n) {
    w.U[moon] = w.V[moon] = w.W[moon] = 8;
    w.dU[moon] = w.dV[moon] = w.dW[moon] = 0;
  }
  // The parked bodies (W = 8) sort to the end: the sorted positions before
  // them hold every body that can meet a star.
  int32_t lastPosition = n;
  if (o.MoonEvents == 0 && first < 0) {
    SortWithTag(w.W, n, w.Tag);
    if (O >= 0 && O <= n) --lastPosition;
    if (moonModel && moon <= n && moon != O) --lastPosition;
  } else {
    w.Tag.resize(size);
    std::iota(w.Tag.begin(), w.Tag.end(), 0);
  }

  for (int32_t p = 0; p <= lastPosition; ++p) {
    const int32_t b = w.Tag[p];
    if (!considered(b) || !InRange(o, b, b)) continue;
    const float Wb = w.W[b], dWb = w.dW[b];
    const int32_t kz = static_cast<int32_t>(std::floor((Wb + 1) * zs * 0.5));
    const float sg = dWb > 0 ? 1.0f : (dWb < 0 ? -1.0f : 0.0f);
    // Motion in zones, rounded, with one more zone in its direction. The scan is extended towards
    // where the body came from: for 256 zones, Wb = 0.5, dWb = 0.05 and nz = 4, kz is 192 and m is
    // 7, giving zones 181 to 197; with dWb = -0.05 they are 188 to 204.
    const int32_t m = static_cast<int32_t>(std::nearbyint(zs / 2.0 * dWb + sg));
    int32_t lower = m >= 0 ? kz - m - nz : kz - nz;
    int32_t upper = m >= 0 ? kz + nz + 1 : kz - m + nz + 1;
    upper = std::min(upper, zs);
    lower = std::max(std::min(lower, zones.HighestStarZone - 2), 0);
    int32_t from = zones.ZoneStart.empty() ? 1 : zones.ZoneStart[lower];
    int32_t to = zones.ZoneStart.empty() ? 0 : zones.ZoneStart[std::max(upper, 0)];
    if (o.SingleStar != 0) {
      // Slot 0 is set to the chosen star and the loop runs once, bypassing the zones.
      from = to = 0;
      if (zones.SortTag.empty()) zones.SortTag.assign(1, 0);
      zones.SortTag[0] = o.SingleStarIndex;
    }
    for (int32_t pos = from; pos <= to; ++pos) {
      const int32_t star = zones.SortTag[pos];
      // SortTag yields the catalogue number that indexes starX and starY. There is no separate z
      // test; the zones alone bound z.
      if (!(std::fabs(static_cast<float>(starY[star]) - w.V[b]) < w.dV[b])) continue;
      if (!(std::fabs(static_cast<float>(starX[star]) - w.U[b]) < w.dU[b])) continue;
      if (!Room(s, w)) return;
      // The body always comes first: the two numbers index different tables, so ordering them by
      // size would mix them up.
      Append(s, b, star);
      Flag(s, b);
    }
  }
  if (o.MultipleConjunction != 0 && n < 8022)
    for (int32_t i = 0; i <= n; ++i) Flag(s, i);
  Flag(s, O);
}
