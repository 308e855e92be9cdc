// The suite's 80-bit extended real and the compile-time check that the
// platform gives it: the N-body state is held in x87 extended precision
// (64-bit mantissa); 64-bit values stay SSE doubles.
#pragma once
#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit x87 extended type");

using Ext = long double;
