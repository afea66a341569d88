// The number type out to decimal: 18 significant digits, and the text that
// number output writes from them.
#pragma once

#include <cstdint>
#include <string>

#include "number/extended.h"

namespace zim {

// x to 18 significant decimal digits: x ~ (-1)^negative * digits * 10^(exponent - 17)
// with digits from 10^17 to 10^18 - 1, rounded to nearest, ties to even.
// Zero gives {false, 0, 0}.
struct Decimal18 {
  bool negative = false;
  int32_t exponent = 0;  // the power of ten of the leading digit
  uint64_t digits = 0;

  friend bool operator==(const Decimal18&, const Decimal18&) = default;
};

// Exact (from big-integer arithmetic) for every x whose exponent lies within
// +-kExactDecimalExponent, which covers the whole 80-bit extended range with
// room to spare. Beyond that, where only arithmetic on huge or tiny values
// can lead, the digits come from a 128-bit approximation of the power of ten:
// the same result except when x lies within about 2^-90 (relative) of the
// midpoint between two 18-digit values.
constexpr int32_t kExactDecimalExponent = 32767;
Decimal18 ToDecimal18(const Extended& x);

// The text that number output writes for x in a field of `width` characters
// with `decimals` places after the point (clamped to 0 to 18):
//  - x is taken to 18 significant decimal digits (ToDecimal18),
//  - those digits are rounded to `decimals` places, half away from zero
//    (a first dropped digit of 5 or more rounds the magnitude up); positions
//    beyond the 18 digits are written as 0,
//  - "-" for a negative x even when it rounds to zero, the integer part
//    without leading zeros ("0" below 1), "." and exactly `decimals` digits
//    (no point for 0 decimals),
//  - when the 18-digit magnitude is 10^36 or more, instead the exponent form
//    " d.dddddddddddddddddE+dddd" ("-" in place of the blank for a negative
//    x) with all 18 digits; the exponent has four digits, or as many as it
//    needs beyond 9999 (only outside the 80-bit range),
//  - blanks on the left up to `width`; a longer text is written whole.
std::string FormatNumber(const Extended& x, int width, int decimals);

namespace internal {

// The approximate path of ToDecimal18, for any exponent; exposed so that the
// tests can compare it with the exact path.
Decimal18 ToDecimal18Approximate(const Extended& x);

}  // namespace internal

}  // namespace zim
