// The number type shared by number entry, number output and the calculators:
// a binary floating-point value with a 64-bit significand, as the 80-bit
// extended format has, but with a 32-bit exponent so that no product or
// quotient of two in-range values can overflow or underflow. Everything in
// number/ is plain integer code; nothing depends on the host's long double.
#pragma once

#include <cstdint>

namespace zim {

// value = (-1)^negative * significand * 2^(exponent - 63).
// Zero has significand 0 (its sign and exponent are ignored); every nonzero
// value is normalised: bit 63 of the significand is set, so exponent is the
// power of two of the leading bit. Every zero that the number functions
// return is the plain Extended{} (positive, exponent 0), so == can compare
// results.
struct Extended {
  bool negative = false;
  int32_t exponent = 0;
  uint64_t significand = 0;

  bool IsZero() const { return significand == 0; }
  friend bool operator==(const Extended&, const Extended&) = default;
};

// The largest finite magnitude of the 80-bit extended format is
// (2^64 - 1) * 2^16320: its exponent here is 16383.
constexpr int32_t kExtendedMaxExponent = 16383;

// Exact conversion of a machine integer; 0 gives the plain Extended{}.
Extended ExtendedFromInt(int64_t value);

}  // namespace zim
