// Sums, products and quotients of Extended values, the only arithmetic the
// calculators need.
#pragma once

#include <cstdint>

#include "number/extended.h"

namespace zim {

// a + b, rounded to nearest, ties to even, to 64 bits; exact when it fits.
// A zero operand gives the other one; a sum of zero is the plain zero. The
// result's exponent is clamped as Multiply's.
Extended Add(const Extended& a, const Extended& b);

// a * b, rounded to nearest, ties to even, to 64 bits. A zero operand gives
// the plain zero. Products of values in the 80-bit extended range never come
// near the limits of the 32-bit exponent; a result exponent that would leave
// the int32_t range (only after long chains of huge products) is clamped to
// it, so the result stays huge or tiny in the right direction.
Extended Multiply(const Extended& a, const Extended& b);

// a / b, rounded and clamped as Multiply. A zero dividend gives zero; so does
// a zero divisor (the caller reports the division by zero before dividing).
Extended Divide(const Extended& a, const Extended& b);

namespace internal {

// The leading 65 bits of a quotient of two significands, and whether anything
// is left below them: Divide's exact quotient before its one rounding, which
// the decimal conversions round to 64 bits and to a double alike.
struct QuotientBits {
  int64_t exponent_drop = 0;  // 1 when the quotient is below 1
  uint64_t bits = 0;          // the leading 64 bits, bit 63 set
  bool round = false;         // the 65th bit
  bool sticky = false;        // a nonzero remainder
};

// dividend / divisor, both with bit 63 set.
QuotientBits DivideSignificands(uint64_t dividend, uint64_t divisor);

}  // namespace internal

}  // namespace zim
