// The suite's 80-bit extended real and the compile-time check that the
// platform gives it: the N-body state is held in x87 extended precision
// (64-bit mantissa); 64-bit values stay SSE doubles.
#pragma once
#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 extended type");

using Ext = long double;

// The 10 bytes of an 80-bit extended real as stored in the suite's binary
// state files (x86 little-endian layout: 64-bit mantissa, then sign and
// exponent), and back. The padding bytes of the in-memory value are not
// written.
void EncodeExtended(Ext x, unsigned char* out10);
Ext DecodeExtended(const unsigned char* in10);
