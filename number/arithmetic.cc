// Add, Multiply and Divide: exact significand sums, products and quotients,
// rounded once by RoundNearestEven.
#include "number/arithmetic.h"

#include "number/round_pack.h"

namespace zim {
namespace {

using internal::kTopBit;

// The power of two of v's leading bit; v nonzero.
int LeadingBit(const internal::U128& v) {
  int bit = v.hi != 0 ? 127 : 63;
  for (uint64_t word = v.hi != 0 ? v.hi : v.lo; (word & kTopBit) == 0; word <<= 1) --bit;
  return bit;
}

}  // namespace

namespace internal {

// Long division of two normalised significands. The first bit is 1 either
// for a / b (a >= b) or for 2a / b (a < b, the quotient one power of two
// lower), which leaves a remainder r below b; the 64 bits after it, 63 more
// of the quotient and the round bit, are floor(r * 2^64 / b), found as two
// 32-bit digits: each estimated from the rest over b's leading 32 bits,
// brought down by b's other 32 bits (then exact or one too large), and the
// rest taken on by the digit's multiple of b, below b again.
QuotientBits DivideSignificands(uint64_t dividend, uint64_t divisor) {
  QuotientBits q;
  uint64_t rest = 0;
  if (dividend >= divisor) {
    rest = dividend - divisor;
  } else {
    q.exponent_drop = 1;
    rest = (dividend << 1) - divisor;  // 2a - b, which is below b
  }
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t top = divisor >> 32;
  const uint64_t bottom = divisor & (kBase - 1);
  // The next digit of rest * 2^32 / b, rest < b; rest becomes what is left,
  // rest * 2^32 - digit * b, worked out modulo 2^64 since it is below b.
  const auto next_digit = [&rest, divisor, top, bottom]() -> uint64_t {
    uint64_t digit = rest / top;
    uint64_t remainder = rest - digit * top;
    while (digit >= kBase || digit * bottom > (remainder << 32)) {
      --digit;
      remainder += top;
      if (remainder >= kBase) break;
    }
    rest = (rest << 32) - digit * divisor;
    return digit;
  };
  const uint64_t high = next_digit();
  const uint64_t fraction = (high << 32) | next_digit();
  q.bits = kTopBit | (fraction >> 1);
  q.round = (fraction & 1) != 0;
  q.sticky = rest != 0;
  return q;
}

}  // namespace internal

// Both significands go into a 128-bit window whose bit 126 is the larger
// operand's leading bit, so that a sum's carry still fits. The smaller one
// is shifted down into it; bits that fall out of the window are only a
// sticky amount below the round bit. A difference with such an amount is
// taken one unit lower, with the sticky bit standing for the rest of it.
Extended Add(const Extended& a, const Extended& b) {
  if (a.IsZero()) return b.IsZero() ? Extended{} : b;
  if (b.IsZero()) return a;
  const bool a_larger = a.exponent > b.exponent || (a.exponent == b.exponent && a.significand >= b.significand);
  const Extended& x = a_larger ? a : b;
  const Extended& y = a_larger ? b : a;
  const internal::U128 wide_x{x.significand >> 1, x.significand << 63};
  bool sticky = false;
  const internal::U128 wide_y =
      internal::ShiftRightSticky({y.significand >> 1, y.significand << 63}, int64_t{x.exponent} - y.exponent, sticky);
  internal::U128 sum;
  if (x.negative == y.negative) {
    sum.lo = wide_x.lo + wide_y.lo;
    sum.hi = wide_x.hi + wide_y.hi + (sum.lo < wide_x.lo ? 1 : 0);
  } else {
    const uint64_t borrow_in = sticky ? 1 : 0;
    sum.lo = wide_x.lo - wide_y.lo - borrow_in;
    const bool borrow = wide_x.lo < wide_y.lo || (wide_x.lo == wide_y.lo && borrow_in != 0);
    sum.hi = wide_x.hi - wide_y.hi - (borrow ? 1 : 0);
    if (sum.hi == 0 && sum.lo == 0 && !sticky) return {};
  }
  // The leading bit brought to bit 127: the top 64 bits, the round bit and
  // the rest below it.
  const int leading = LeadingBit(sum);
  const internal::U128 top = internal::ShiftLeftWide(sum, 127 - leading);
  const bool round = (top.lo >> 63) != 0;
  sticky = sticky || (top.lo << 1) != 0;
  return internal::RoundNearestEven(x.negative, int64_t{x.exponent} - 126 + leading, top.hi, round, sticky);
}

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
  const internal::QuotientBits q = internal::DivideSignificands(a.significand, b.significand);
  const int64_t exponent = int64_t{a.exponent} - b.exponent - q.exponent_drop;
  return internal::RoundNearestEven(a.negative != b.negative, exponent, q.bits, q.round, q.sticky);
}

}  // namespace zim
