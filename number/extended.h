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
#include <vector>

namespace zim {

// value = (-1)^negative * significand * 2^(exponent - 63).
// Zero has significand 0 (its sign and exponent are ignored); every nonzero
// value is normalised: bit 63 of the significand is set, so exponent is the
// power of two of the leading bit. Every zero that the functions below return
// is the plain Extended{} (positive, exponent 0), so == can compare results.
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
// A zero operand gives zero. Divide requires a nonzero divisor; a zero one
// gives zero (the caller reports the division by zero before dividing).
// Products and quotients of values in the 80-bit extended range never come
// near the limits of the 32-bit exponent; a result exponent that would leave
// the int32_t range (only after long chains of huge products) is clamped to
// it, so the result stays huge or tiny in the right direction.
Extended Multiply(const Extended& a, const Extended& b);
Extended Divide(const Extended& a, const Extended& b);

// The largest finite magnitude of the 80-bit extended format is
// (2^64 - 1) * 2^16320; a decimal whose nearest 64-bit value is beyond that
// is out of range.
constexpr int32_t kExtendedMaxExponent = 16383;

// The decimal exponent of a number word is limited to this magnitude.
constexpr int kMaxDecimalExponent = 4998;

// The nearest 64-bit-significand value to a decimal word of the form
// [+|-]digits[.digits][(E|e)[+|-]digits] with at least one digit or the point
// before the exponent part ("." and "-." are zero, ".5" and "1." are fine) and
// a decimal exponent from -4998 to 4998 (leading zeros allowed). Correctly
// rounded (nearest, ties to even) from the exact decimal value, of any
// length. Values below the extended format's smallest magnitudes keep their
// full 64 bits in the wide exponent. Returns nothing when the word breaks the
// form (a comma, a letter, a "$" exponent, an empty exponent, ...) or when
// the rounded magnitude is beyond kExtendedMaxExponent.
std::optional<Extended> ParseNumberWord(std::string_view word);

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

// Pieces of the conversions, exposed so that the tests can reach them.
namespace internal {

// The approximate path of ToDecimal18, for any exponent.
Decimal18 ToDecimal18Approximate(const Extended& x);

// Unsigned big integers: little-endian 32-bit limbs, no zero limb on top; the
// empty vector is 0.
using Limbs = std::vector<uint32_t>;

// quotient = u / v and remainder = u % v, v nonzero.
void DivideLimbs(const Limbs& u, const Limbs& v, Limbs& quotient, Limbs& remainder);

}  // namespace internal

}  // namespace zim
