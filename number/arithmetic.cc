// Multiply and Divide: exact significand products and quotients, rounded once
// by RoundNearestEven.
#include "number/arithmetic.h"

#include "number/round_pack.h"

namespace zim {
namespace {

using internal::kTopBit;

// The leading 65 bits of a quotient of two significands, and whether anything
// is left below them.
struct QuotientBits {
  int64_t exponent_drop = 0;  // 1 when the quotient is below 1
  uint64_t bits = 0;          // the leading 64 bits, bit 63 set
  bool round = false;         // the 65th bit
  bool sticky = false;        // a nonzero remainder
};

// Restoring long division of two normalised significands, one quotient bit a
// step. The first bit is 1 either for a / b (a >= b) or for 2a / b (a < b,
// the quotient one power of two lower); then 63 more bits and the round bit.
// The remainder stays below the divisor throughout; when doubling it carries
// out of 64 bits, it is certainly above the divisor.
QuotientBits DivideSignificands(uint64_t dividend, uint64_t divisor) {
  QuotientBits q;
  uint64_t remainder = 0;
  if (dividend >= divisor) {
    remainder = dividend - divisor;
  } else {
    q.exponent_drop = 1;
    remainder = (dividend << 1) - divisor;  // 2a - b, which is below b
  }
  const auto next_bit = [&remainder, divisor]() -> uint64_t {
    const bool carry = (remainder & kTopBit) != 0;
    remainder <<= 1;
    if (carry || remainder >= divisor) {
      remainder -= divisor;
      return 1;
    }
    return 0;
  };
  q.bits = 1;
  for (int i = 0; i < 63; ++i) q.bits = (q.bits << 1) | next_bit();
  q.round = next_bit() != 0;
  q.sticky = remainder != 0;
  return q;
}

}  // namespace

Extended Multiply(const Extended& a, const Extended& b) {
  if (a.IsZero() || b.IsZero()) return {};
  // The product of two significands lies in [2^126, 2^128): its leading bit
  // is bit 127 (one power of two up) or bit 126 (shifted up to 127).
  internal::U128 p = internal::MultiplyFull(a.significand, b.significand);
  int64_t exponent = int64_t{a.exponent} + b.exponent;
  if ((p.hi & kTopBit) != 0) {
    ++exponent;
  } else {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
  }
  // Leading 64 bits, the next as the round bit, the rest as sticky.
  const bool round = (p.lo >> 63) != 0;
  const bool sticky = (p.lo << 1) != 0;
  return internal::RoundNearestEven(a.negative != b.negative, exponent, p.hi, round, sticky);
}

Extended Divide(const Extended& a, const Extended& b) {
  if (a.IsZero() || b.IsZero()) return {};
  const QuotientBits q = DivideSignificands(a.significand, b.significand);
  const int64_t exponent = int64_t{a.exponent} - b.exponent - q.exponent_drop;
  return internal::RoundNearestEven(a.negative != b.negative, exponent, q.bits, q.round, q.sticky);
}

}  // namespace zim
