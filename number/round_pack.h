// The last step of every operation that makes an Extended from more bits than
// it holds: rounding the exact result's leading bits to 64 (nearest, ties to
// even), the carry out of the top that rounding may cause, and clamping the
// exponent to the int32_t range. Also the full 64 x 64 -> 128-bit product
// that the products and the decimal conversions start from, and the shifts
// of such a number. Internal to number/.
#pragma once

#include <cstdint>

#include "number/extended.h"

namespace zim::internal {

inline constexpr uint64_t kTopBit = uint64_t{1} << 63;

// A 128-bit unsigned number, hi * 2^64 + lo.
struct U128 {
  uint64_t hi = 0;
  uint64_t lo = 0;
};

// The exact product a * b.
U128 MultiplyFull(uint64_t a, uint64_t b);

// v shifted left by `bits`, 0 <= bits < 128; the bits above 128 are lost.
U128 ShiftLeftWide(const U128& v, int bits);

// v shifted right by `bits` (>= 0); `lost` says whether a nonzero bit fell
// out (and is left as it was by a shift of 0).
U128 ShiftRightSticky(U128 v, int64_t bits, bool& lost);

// The nonzero value (-1)^negative * significand * 2^(exponent - 63), bit 63 of
// significand set, with no rounding. Clamping: an exponent beyond the int32_t
// range becomes the nearest end of it, so the value stays huge or tiny in the
// right direction.
Extended PackClamped(bool negative, int64_t exponent, uint64_t significand);

// An exact nonzero value rounded to 64 bits. `significand` holds its leading
// 64 bits (bit 63 set), whose leading bit has the power of two `exponent`;
// `round` is the next bit below them and `sticky` tells whether anything
// below that is nonzero. Round to nearest, ties to even: up when the round
// bit is set and either sticky is set or the significand is odd. A carry out
// of the 64 bits gives significand 2^63 and raises the exponent by one. The
// result is packed by PackClamped.
Extended RoundNearestEven(bool negative, int64_t exponent, uint64_t significand, bool round, bool sticky);

}  // namespace zim::internal
