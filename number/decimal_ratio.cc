// The exact quotient N / D * 10^e as big integers: the power of ten split
// into its fives (on one side) and twos (a binary scale), the quotient taken
// to more bits than any rounding needs, and the remainder kept as sticky.
// A short decimal alone goes the same way on 64-bit numbers.
#include "number/decimal_ratio.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "number/arithmetic.h"
#include "number/round_pack.h"
#include "number/to_double.h"
#include "number/wide_integer.h"

namespace zim {

namespace {

using internal::Limbs;

// The quotient's bits: 66 at least, so that both a 64-bit and a 53-bit
// rounding find their round bit among them.
constexpr int64_t kQuotientBits = 66;

// The quotient with its binary scale: value = (bits + a little, when
// inexact) * 2^scale, bits with kQuotientBits or more.
struct Quotient {
  Limbs bits;
  int64_t scale = 0;
  bool inexact = false;
};

Quotient QuotientOf(const Limbs& numerator, const Limbs& denominator, int64_t exponent10) {
  Limbs n = numerator;
  Limbs d = denominator;
  // 10^e = 5^e * 2^e: the fives go to the numerator or the denominator.
  if (exponent10 >= 0) {
    internal::MultiplyByPowerOfFive(n, exponent10);
  } else {
    internal::MultiplyByPowerOfFive(d, -exponent10);
  }
  Quotient q;
  const int64_t shift = std::max<int64_t>(0, internal::BitLength(d) + kQuotientBits - internal::BitLength(n));
  internal::ShiftLeft(n, shift);
  q.scale = exponent10 - shift;
  if (d == Limbs{1}) {
    q.bits = std::move(n);
    return q;
  }
  Limbs remainder;
  internal::DivideLimbs(n, d, q.bits, remainder);
  q.inexact = !remainder.empty();
  return q;
}

// The nearest double to a quotient: its leading 64 bits cut, with every bit
// below them (and the remainder) folded into the last one. A double keeps 53
// bits at most, so its round bit lies above that last bit, which then only
// tells the rounding whether anything lies below, and the one rounding to a
// double is exact.
double DoubleOfQuotient(bool negative, const Quotient& q) {
  const int64_t length = internal::BitLength(q.bits);
  const int64_t cut = length - 64;
  const bool below = q.inexact || internal::AnyBitBelow(q.bits, cut);
  const uint64_t significand = internal::Bits64(q.bits, cut) | (below ? 1 : 0);
  return zim::ToDouble(internal::PackClamped(negative, length - 1 + q.scale, significand));
}

// The powers of five that fit in 64 bits: 5^27 < 2^64 < 5^28.
constexpr int64_t kMostFivesIn64Bits = 27;

// Both roundings of a decimal straight from 64-bit pieces, where its digits
// fit in 64 bits (19 digits or fewer) and its power of ten p lies within
// 27 of the units, as every part and frequency the commands read does: x is
// digits * 5^p * 2^p, and for p >= 0 the product digits * 5^p is taken when
// it fits in 64 bits (exactly x's significand); for p < 0 the quotient
// digits / 5^-p comes to 64 bits with its round and sticky bits from
// Divide's own long division. Both are then rounded once, to 64 bits and to
// a double, as the big integers' quotient is. Nothing otherwise.
std::optional<DecimalRatio::Nearest> ShortNearest(const DecimalValue& x) {
  if (x.digits.size() > 19 || x.exponent < -kMostFivesIn64Bits || x.exponent > kMostFivesIn64Bits) return std::nullopt;
  if (x.digits.empty()) return DecimalRatio::Nearest{};
  uint64_t digits = 0;
  for (const char c : x.digits) digits = digits * 10 + static_cast<uint64_t>(c - '0');
  uint64_t fives = 1;
  for (int64_t i = 0; i < (x.exponent < 0 ? -x.exponent : x.exponent); ++i) fives *= 5;
  // value = (significand with bit 63 set, the bits below it cut) * 2^(exponent - 63).
  uint64_t significand = 0;
  int64_t exponent = 0;
  bool round = false;
  bool sticky = false;
  if (x.exponent >= 0) {
    const internal::U128 product = internal::MultiplyFull(digits, fives);
    if (product.hi != 0) return std::nullopt;
    const int zeros = std::countl_zero(product.lo);
    significand = product.lo << zeros;
    exponent = 63 - zeros + x.exponent;
  } else {
    const int zeros = std::countl_zero(digits);
    const int five_zeros = std::countl_zero(fives);
    const internal::QuotientBits q = internal::DivideSignificands(digits << zeros, fives << five_zeros);
    significand = q.bits;
    exponent = five_zeros - zeros - q.exponent_drop + x.exponent;
    round = q.round;
    sticky = q.sticky;
  }
  // As DoubleOfQuotient: every bit below the 64 folded into the last one.
  const bool below = round || sticky;
  return DecimalRatio::Nearest{
      internal::RoundNearestEven(x.negative, exponent, significand, round, sticky),
      zim::ToDouble(internal::PackClamped(x.negative, exponent, significand | (below ? 1 : 0)))};
}

// digits * 10^exponent in the usual form: the trailing zeros moved into the
// exponent.
DecimalValue Normal(bool negative, std::string digits, int64_t exponent) {
  if (digits.empty()) return DecimalValue{};
  const std::size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int64_t>(digits.size() - 1 - last);
  digits.resize(last + 1);
  return DecimalValue{negative, std::move(digits), exponent};
}

}  // namespace

DecimalValue DecimalSum(const DecimalValue& a, const DecimalValue& b) {
  if (a.digits.empty()) return b;
  if (b.digits.empty()) return a;
  // Both as whole numbers of the smaller power of ten.
  const int64_t common = std::min(a.exponent, b.exponent);
  Limbs x = internal::LimbsOfDigits(a.digits);
  Limbs y = internal::LimbsOfDigits(b.digits);
  internal::MultiplyByPowerOfTen(x, a.exponent - common);
  internal::MultiplyByPowerOfTen(y, b.exponent - common);
  if (a.negative == b.negative) {
    internal::Add(x, y);
    return Normal(a.negative, internal::DigitsOfLimbs(x), common);
  }
  const int order = internal::Compare(x, y);
  if (order == 0) return DecimalValue{};
  Limbs& larger = order > 0 ? x : y;
  internal::Subtract(larger, order > 0 ? y : x);
  return Normal(order > 0 ? a.negative : b.negative, internal::DigitsOfLimbs(larger), common);
}

DecimalValue DecimalProduct(const DecimalValue& a, const DecimalValue& b) {
  if (a.digits.empty() || b.digits.empty()) return DecimalValue{};
  const Limbs product = internal::MultiplyLimbs(internal::LimbsOfDigits(a.digits), internal::LimbsOfDigits(b.digits));
  return Normal(a.negative != b.negative, internal::DigitsOfLimbs(product), a.exponent + b.exponent);
}

DecimalRatio::DecimalRatio(const DecimalValue& x) : DecimalRatio({x}, {}) {}

DecimalRatio::DecimalRatio(std::initializer_list<DecimalValue> numerator,
                           std::initializer_list<DecimalValue> denominator)
    : numerator_{1}, denominator_{1} {
  for (const DecimalValue& factor : numerator) {
    negative_ = negative_ != factor.negative;
    numerator_ = internal::MultiplyLimbs(numerator_, internal::LimbsOfDigits(factor.digits));
    exponent10_ += factor.exponent;
  }
  for (const DecimalValue& factor : denominator) {
    negative_ = negative_ != factor.negative;
    denominator_ = internal::MultiplyLimbs(denominator_, internal::LimbsOfDigits(factor.digits));
    exponent10_ -= factor.exponent;
  }
  if (numerator_.empty()) *this = DecimalRatio();
}

DecimalRatio DecimalRatio::Scaled(int64_t shift) const {
  DecimalRatio scaled = *this;
  if (!IsZero()) scaled.exponent10_ += shift;
  return scaled;
}

Extended DecimalRatio::ToExtended() const {
  if (IsZero()) return Extended{};
  const Quotient q = QuotientOf(numerator_, denominator_, exponent10_);
  return internal::RoundLimbs(negative_, q.bits, q.scale, q.inexact);
}

double DecimalRatio::ToDouble() const {
  if (IsZero()) return 0.0;
  return DoubleOfQuotient(negative_, QuotientOf(numerator_, denominator_, exponent10_));
}

DecimalRatio::Nearest DecimalRatio::ToNearest() const {
  if (IsZero()) return Nearest{};
  const Quotient q = QuotientOf(numerator_, denominator_, exponent10_);
  return Nearest{internal::RoundLimbs(negative_, q.bits, q.scale, q.inexact), DoubleOfQuotient(negative_, q)};
}

DecimalRatio::Leading DecimalRatio::LeadingDigits() const {
  Leading leading;
  if (IsZero()) return leading;
  const Limbs low = internal::LimbsFrom(100000000000000000);    // 10^17
  const Limbs high = internal::LimbsFrom(1000000000000000000);  // 10^18
  // The power of ten of the leading digit, from the bit lengths, within one;
  // then the digits at that power, and one power up or down until they are 18.
  const int64_t bits = internal::BitLength(numerator_) - internal::BitLength(denominator_);
  int64_t power = exponent10_ + internal::LeadingPowerOfTenGuess(bits);
  for (;;) {
    Limbs n = numerator_;
    Limbs d = denominator_;
    const int64_t shift = exponent10_ - (power - 17);
    if (shift >= 0) {
      internal::MultiplyByPowerOfTen(n, shift);
    } else {
      internal::MultiplyByPowerOfTen(d, -shift);
    }
    Limbs digits, remainder;
    internal::DivideLimbs(n, d, digits, remainder);
    if (internal::Compare(digits, high) >= 0) {
      ++power;
    } else if (internal::Compare(digits, low) < 0) {
      --power;
    } else {
      leading.digits = internal::Bits64(digits, 0);
      leading.exponent = power;
      leading.exact = remainder.empty();
      return leading;
    }
  }
}

int DecimalRatio::Compare(const DecimalValue& x) const {
  const int sign = IsZero() ? 0 : (negative_ ? -1 : 1);
  const int x_sign = x.digits.empty() ? 0 : (x.negative ? -1 : 1);
  if (sign != x_sign) return sign < x_sign ? -1 : 1;
  if (sign == 0) return 0;
  // N / D * 10^e against X * 10^f: N * 10^(e - m) against X * D * 10^(f - m),
  // m the smaller of e and f.
  const int64_t common = std::min(exponent10_, x.exponent);
  Limbs left = numerator_;
  internal::MultiplyByPowerOfTen(left, exponent10_ - common);
  Limbs right = internal::MultiplyLimbs(internal::LimbsOfDigits(x.digits), denominator_);
  internal::MultiplyByPowerOfTen(right, x.exponent - common);
  return sign * internal::Compare(left, right);
}

DecimalRatio::Nearest NearestOfDecimal(const DecimalValue& x) {
  if (const auto nearest = ShortNearest(x)) return *nearest;
  return DecimalRatio(x).ToNearest();
}

Extended ExtendedOfDecimal(const DecimalValue& x) {
  if (const auto nearest = ShortNearest(x)) return nearest->extended;
  return DecimalRatio(x).ToExtended();
}

double DoubleOfDecimal(const DecimalValue& x) {
  if (const auto nearest = ShortNearest(x)) return nearest->value;
  return DecimalRatio(x).ToDouble();
}

}  // namespace zim
