// Rounding and packing of results, and the full 64-bit product.
#include "number/round_pack.h"

#include <algorithm>
#include <limits>

namespace zim::internal {

U128 MultiplyFull(uint64_t a, uint64_t b) {
  // Four 32 x 32 -> 64-bit products, added in columns of 32 bits.
  constexpr uint64_t kLow32 = 0xFFFFFFFF;
  const uint64_t a_lo = a & kLow32, a_hi = a >> 32;
  const uint64_t b_lo = b & kLow32, b_hi = b >> 32;
  const uint64_t ll = a_lo * b_lo;
  const uint64_t lh = a_lo * b_hi;
  const uint64_t hl = a_hi * b_lo;
  const uint64_t hh = a_hi * b_hi;
  // The middle column stays below 3 * 2^32, so it cannot overflow.
  const uint64_t middle = (ll >> 32) + (lh & kLow32) + (hl & kLow32);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & kLow32)};
}

U128 ShiftLeftWide(const U128& v, int bits) {
  if (bits == 0) return v;
  if (bits < 64) return {(v.hi << bits) | (v.lo >> (64 - bits)), v.lo << bits};
  return {v.lo << (bits - 64), 0};
}

// `v` shifted right by `bits`; `lost` is set when a nonzero bit falls out.
U128 ShiftRightSticky(U128 v, int64_t bits, bool& lost) {
  if (bits == 0) return v;
  if (bits < 64) {
    lost = (v.lo << (64 - bits)) != 0;
    return {v.hi >> bits, (v.lo >> bits) | (v.hi << (64 - bits))};
  }
  if (bits == 64) {
    lost = v.lo != 0;
    return {0, v.hi};
  }
  if (bits < 128) {
    lost = v.lo != 0 || (v.hi << (128 - bits)) != 0;
    return {0, v.hi >> (bits - 64)};
  }
  lost = v.hi != 0 || v.lo != 0;
  return {};
}

Extended PackClamped(bool negative, int64_t exponent, uint64_t significand) {
  // Clamp to the int32_t range.
  exponent = std::clamp<int64_t>(exponent, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return {negative, static_cast<int32_t>(exponent), significand};
}

Extended RoundNearestEven(bool negative, int64_t exponent, uint64_t significand, bool round, bool sticky) {
  // Nearest, ties to even: below the midpoint (round clear) stays; above it
  // (round and sticky) goes up; exactly on it goes up only from an odd
  // significand.
  const bool up = round && (sticky || (significand & 1) != 0);
  if (up) {
    ++significand;
    if (significand == 0) {  // carry out: 2^64 is 2^63 one power of two higher
      significand = kTopBit;
      ++exponent;
    }
  }
  return PackClamped(negative, exponent, significand);
}

}  // namespace zim::internal
