// Extended to double: the significand rounded once at the double's last
// place, wherever the exponent puts it.
#include "number/to_double.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zim {

namespace {

constexpr int kDoubleBits = 53;
constexpr int kMinNormalExponent = -1022;
constexpr int kMaxExponent = 1023;

}  // namespace

double ToDouble(const Extended& x) {
  if (x.IsZero()) return 0.0;
  const double sign = x.negative ? -1.0 : 1.0;
  if (x.exponent > kMaxExponent) return sign * std::numeric_limits<double>::infinity();

  // The number of significand bits the double keeps at this exponent: 53 for
  // a normal value, fewer for a subnormal one (its last place is 2^-1074).
  int64_t kept = kDoubleBits;
  if (x.exponent < kMinNormalExponent) kept -= int64_t{kMinNormalExponent} - x.exponent;
  if (kept < 0) return sign * 0.0;  // below half the smallest subnormal

  // Round to nearest, ties to even, at bit (64 - kept) of the significand.
  const int dropped = 64 - static_cast<int>(kept);
  uint64_t m = dropped == 64 ? 0 : x.significand >> dropped;
  const uint64_t half = uint64_t{1} << (dropped - 1);
  const uint64_t rest = x.significand & ((half << 1) - 1);
  if (rest > half || (rest == half && (m & 1) != 0)) ++m;
  // m * 2^(exponent - 63 + dropped) is exact in a double (a carry to
  // 2^kept is exact too); ldexp scales without rounding.
  // A carry past the largest double gives infinity here, as it should.
  return sign * std::ldexp(static_cast<double>(m), static_cast<int>(x.exponent - 63 + dropped));
}

}  // namespace zim
