// Reading 80-bit values in hot loops. The processor loads and stores 80-bit
// values slowly (microcode, several cycles each, one at a time), and the
// x87 has eight registers: a long 80-bit computation whose inputs and
// intermediate values do not fit them has the compiler store and load its
// temporaries that way. Two helpers keep such loops out of it: an 80-bit
// constant held as two 64-bit values, and a way to have a value read again
// from memory rather than kept.
#pragma once

#include <cmath>

#include "common/extended.h"

// p itself, hidden from the compiler, so that what it points to is read
// again where it is used instead of being kept from an earlier read (and
// stored and loaded as an 80-bit temporary when registers run short).
template <class T>
[[gnu::always_inline]] inline const T* Fresh(const T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// An 80-bit value held as two 64-bit values whose sum it is exactly: Hi is
// the value rounded to 64-bit, Lo the rest, which has at most 12
// significant bits. Value() gives the value back, bit for bit, from two
// 64-bit loads and an exact addition at each use: a fraction of the cost of
// an 80-bit load, and no 80-bit temporary for the compiler to keep. For
// finite values within the range of 64-bit values (those of the force
// model's constants).
struct SplitExt {
  double Hi = 0, Lo = 0;

  SplitExt() = default;
  explicit SplitExt(Ext v)
      : Hi(static_cast<double>(v)), Lo(static_cast<double>(v - static_cast<double>(v))) {
    // A zero rest takes the sign of Hi, so that -0 comes back as -0.
    if (Lo == 0) Lo = std::copysign(0.0, Hi);
  }

  Ext Value() const {
    const SplitExt* p = Fresh(this);
    return static_cast<Ext>(p->Hi) + p->Lo;
  }
};
