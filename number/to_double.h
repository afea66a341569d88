// The number type out to the host's double, for the scaled and JSON output
// of the command line (never for the results themselves).
#pragma once

#include "number/extended.h"

namespace zim {

// x correctly rounded (nearest, ties to even) to an IEEE double: 53
// significant bits, fewer in the subnormal range, zero below half the
// smallest subnormal, infinity beyond the largest finite double. Pure
// integer work, then one exact scaling by a power of two.
double ToDouble(const Extended& x);

}  // namespace zim
