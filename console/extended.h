// The number type shared by number entry, number output and the calculators:
// a binary floating-point value with a 64-bit significand, as the 80-bit
// extended format has, but with a 32-bit exponent so that no product or
// quotient of two in-range values can overflow or underflow. Everything here
// is plain integer code; nothing depends on the host's long double.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zim {

// value = (-1)^negative * significand * 2^(exponent - 63).
// Zero has significand 0 (its sign and exponent are ignored); every nonzero
// value is normalised: bit 63 of the significand is set, so exponent is the
// power of two of the leading bit.
struct Extended {
  bool negative = false;
  int32_t exponent = 0;
  uint64_t significand = 0;

  bool IsZero() const { return significand == 0; }
  friend bool operator==(const Extended&, const Extended&) = default;
};

// Exact conversion of a machine integer.
Extended ExtendedFromInt(int64_t value);

// a * b and a / b, each rounded to nearest, ties to even, to 64 bits.
// Divide requires a nonzero divisor.
Extended Multiply(const Extended& a, const Extended& b);
Extended Divide(const Extended& a, const Extended& b);

// The largest finite magnitude of the 80-bit extended format is
// (2^64 - 1) * 2^16320; a decimal whose nearest 64-bit value is beyond that
// is out of range.
constexpr int32_t kExtendedMaxExponent = 16383;

// The nearest 64-bit-significand value to a decimal word of the form
// [+|-]digits[.digits][(E|e)[+|-]digits] with at least one digit before the
// exponent part and a decimal exponent from -4998 to 4998. Correctly rounded
// (nearest, ties to even). Returns nothing when the word breaks the form or
// the value is beyond the extended format's largest magnitude.
std::optional<Extended> ParseNumberWord(std::string_view word);

// The text that number output writes for x in a field of `width` characters
// with `decimals` (0 to 18) places after the point:
//  - x is taken to 18 significant decimal digits (nearest, ties to even),
//  - those digits are rounded to `decimals` places, half away from zero,
//  - "-" for a negative x even when it rounds to zero, the integer part
//    without leading zeros, "." and exactly `decimals` digits,
//  - from 10^36 on: " d.ddddddddddddddddE+dddd" (or "-" for the blank),
//  - blanks on the left up to `width`.
std::string FormatNumber(const Extended& x, int width, int decimals);

}  // namespace zim
