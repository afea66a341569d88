// ToDecimal18 (an exact path, on 128-bit numbers where they hold the value
// and on big integers otherwise, and an approximate one on 128-bit numbers)
// and FormatNumber on its digits.
#include "number/decimal_output.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "number/round_pack.h"
#include "number/wide_integer.h"

namespace zim {
namespace {

using internal::kTopBit;
using internal::LeadingPowerOfTenGuess;
using internal::Limbs;

constexpr uint64_t kTenTo17 = 100000000000000000;
constexpr uint64_t kTenTo18 = 1000000000000000000;

// 18 digits already rounded, which may have carried up to 10^18: that is
// 10^17 one power of ten higher.
Decimal18 PackDecimal18(bool negative, int64_t exponent, uint64_t digits) {
  if (digits == kTenTo18) {
    digits = kTenTo17;
    ++exponent;
  }
  return {negative, static_cast<int32_t>(exponent), digits};
}

// ---------------------------------------------------------------------------
// The exact path.

// What lies below the 18th digit, compared with half a unit of it.
struct DroppedPart {
  bool above_half = false;
  bool tie = false;
};

// x * 10^t as num / den, using 10^t = 5^t * 2^t and x = significand *
// 2^(exponent - 63): the powers go into the numerator or the denominator by
// their sign.
void ScaleByPowerOfTen(const Extended& x, int64_t t, Limbs& num, Limbs& den) {
  const int64_t twos = int64_t{x.exponent} - 63 + t;
  num = internal::LimbsFrom(x.significand);
  den = Limbs{1};
  internal::MultiplyByPowerOfFive(t >= 0 ? num : den, t >= 0 ? t : -t);
  internal::ShiftLeft(twos >= 0 ? num : den, twos >= 0 ? twos : -twos);
}

// The 19th digit and whether anything is left after it, for a 19-digit
// quotient.
DroppedPart DroppedDigit(uint64_t last, bool rest) {
  return {last > 5 || (last == 5 && rest), last == 5 && !rest};
}

// The remainder of an 18-digit quotient against half the divisor.
DroppedPart DroppedRemainder(Limbs remainder, const Limbs& den) {
  internal::ShiftLeft(remainder, 1);
  const int c = internal::Compare(remainder, den);
  return {c > 0, c == 0};
}

// x * 10^t = digits + rest, rest below 1: the digits, whether rest is
// nonzero, and rest against one half.
struct ScaledDigits {
  uint64_t digits = 0;
  bool rest = false;
  DroppedPart half;
};

// On 128 bits where x * 10^t is significand * 5^t over a power of two, t
// from 0 to 27 (5^t below 2^64): the digits are the product shifted down
// and the rest the bits shifted out. Nothing otherwise.
std::optional<ScaledDigits> ScaledDigitsOnU128(const Extended& x, int64_t t) {
  const int64_t twos = int64_t{x.exponent} - 63 + t;
  if (t < 0 || t > 27 || twos >= 0 || twos <= -128) return std::nullopt;
  uint64_t fives = 1;
  for (int64_t i = 0; i < t; ++i) fives *= 5;
  const internal::U128 product = internal::MultiplyFull(x.significand, fives);
  bool beyond = false;
  const internal::U128 halves = internal::ShiftRightSticky(product, -twos - 1, beyond);
  const bool half = (halves.lo & 1) != 0;
  return ScaledDigits{(halves.lo >> 1) | (halves.hi << 63), half || beyond, {half && beyond, half && !beyond}};
}

// The same on big integers, for any x and t.
ScaledDigits ScaledDigitsOnLimbs(const Extended& x, int64_t t) {
  Limbs num, den, quotient, remainder;
  ScaleByPowerOfTen(x, t, num, den);
  internal::DivideLimbs(num, den, quotient, remainder);
  return ScaledDigits{internal::Bits64(quotient, 0), !remainder.empty(), DroppedRemainder(remainder, den)};
}

Decimal18 ToDecimal18Exact(const Extended& x) {
  // With k0 the guess of the leading digit's power of ten (k0 or k0 + 1),
  // x * 10^(17 - k0) has 18 or 19 digits before the point.
  const int64_t k0 = LeadingPowerOfTenGuess(x.exponent);
  const std::optional<ScaledDigits> short_way = ScaledDigitsOnU128(x, 17 - k0);
  const ScaledDigits scaled = short_way ? *short_way : ScaledDigitsOnLimbs(x, 17 - k0);
  uint64_t digits = scaled.digits;
  int64_t exponent = k0;
  DroppedPart dropped;
  if (digits >= kTenTo18) {  // 19 digits: the last one and the remainder decide
    dropped = DroppedDigit(digits % 10, scaled.rest);
    digits /= 10;
    ++exponent;
  } else {
    dropped = scaled.half;
  }
  // Round to nearest, ties to even, on the 18th digit.
  if (dropped.above_half || (dropped.tie && (digits & 1) != 0)) ++digits;
  return PackDecimal18(x.negative, exponent, digits);
}

// ---------------------------------------------------------------------------
// The approximate path.

// A 128-bit significand with a binary scale: (hi * 2^64 + lo) * 2^scale,
// bit 63 of hi set.
struct Wide {
  uint64_t hi = 0;
  uint64_t lo = 0;
  int64_t scale = 0;
};

// sum += addend; the carry out, 0 or 1.
uint64_t AddCarry(uint64_t& sum, uint64_t addend) {
  sum += addend;
  return sum < addend ? 1 : 0;
}

// The leading 128 bits of a * b, the rest cut off (rounded toward zero).
Wide MultiplyWide(const Wide& a, const Wide& b) {
  const internal::U128 hh = internal::MultiplyFull(a.hi, b.hi), hl = internal::MultiplyFull(a.hi, b.lo);
  const internal::U128 lh = internal::MultiplyFull(a.lo, b.hi), ll = internal::MultiplyFull(a.lo, b.lo);
  // Columns of 64 bits: w1 = ll.hi + hl.lo + lh.lo, w2 = hh.lo + hl.hi + lh.hi,
  // w3 = hh.hi, each with the carries of the column below; ll.lo is cut off.
  uint64_t w1 = ll.hi;
  const uint64_t carry1 = AddCarry(w1, hl.lo) + AddCarry(w1, lh.lo);
  uint64_t w2 = hh.lo;
  const uint64_t carry2 = AddCarry(w2, hl.hi) + AddCarry(w2, lh.hi) + AddCarry(w2, carry1);
  uint64_t w3 = hh.hi + carry2;
  int64_t scale = a.scale + b.scale + 128;
  if ((w3 & kTopBit) == 0) {  // normalise: the product was below 2^255
    w3 = (w3 << 1) | (w2 >> 63);
    w2 = (w2 << 1) | (w1 >> 63);
    --scale;
  }
  return {w3, w2, scale};
}

// 10^n to about 120 bits, by repeated squaring of 10 (exact) or of 0.1
// (rounded to 128 bits).
Wide PowerOfTenWide(int64_t n) {
  Wide base = n >= 0 ? Wide{0xA000000000000000, 0, -124} : Wide{0xCCCCCCCCCCCCCCCC, 0xCCCCCCCCCCCCCCCD, -131};
  uint64_t count = n >= 0 ? static_cast<uint64_t>(n) : 0 - static_cast<uint64_t>(n);
  Wide result{kTopBit, 0, -127};
  while (count != 0) {
    if ((count & 1) != 0) result = MultiplyWide(result, base);
    count >>= 1;
    if (count != 0) base = MultiplyWide(base, base);
  }
  return result;
}

// One try of the approximate path with the guess k: x * 10^(17 - k) rounded
// to an integer (half up, on the approximation), and the step that k needs
// when it is not an 18-digit number (+1 for 10^18 or more, -1 below 10^17).
struct DigitsTry {
  int k_step = 0;
  bool computed = false;  // whether digits holds the rounded integer
  uint64_t digits = 0;
};

DigitsTry TryDigits(const Extended& x, int64_t k) {
  const Wide scaled = MultiplyWide(Wide{x.significand, 0, int64_t{x.exponent} - 127}, PowerOfTenWide(17 - k));
  const int64_t shift = -scaled.scale;     // scaled = (hi:lo) / 2^shift
  if (shift < 64) return {+1, false, 0};   // 2^64 or more
  if (shift > 128) return {-1, false, 0};  // below 1
  const uint64_t integer = shift == 128 ? 0 : scaled.hi >> (shift - 64);
  const uint64_t round = shift > 64 ? (scaled.hi >> (shift - 65)) & 1 : (scaled.lo >> 63) & 1;
  // Round half up: add the first bit below the integer.
  const uint64_t digits = integer + round;
  if (digits < kTenTo17) return {-1, true, digits};
  if (integer >= kTenTo18) return {+1, true, digits};
  return {0, true, digits};
}

// ---------------------------------------------------------------------------
// The text of FormatNumber.

// The magnitude in units of 10^-decimals, as decimal digits: the 18 digits'
// places 10^-decimals and above, rounded half away from zero on the first
// dropped digit (5 or more rounds the magnitude up).
std::string RoundedUnits(const Decimal18& d, const std::string& digits, int decimals) {
  const int64_t kept = int64_t{d.exponent} + decimals + 1;
  if (d.digits == 0 || kept < 0) return "0";
  if (kept >= 18) return digits + std::string(static_cast<size_t>(kept - 18), '0');
  uint64_t dropped_scale = 1;
  for (int64_t i = 0; i < 18 - kept; ++i) dropped_scale *= 10;
  uint64_t kept_value = d.digits / dropped_scale;
  const uint64_t first_dropped = d.digits / (dropped_scale / 10) % 10;
  if (first_dropped >= 5) ++kept_value;  // half away from zero
  return std::to_string(kept_value);
}

// "-" for a negative value, the integer part, and "." with `decimals` places
// when there are any.
std::string FixedForm(const Decimal18& d, const std::string& digits, int decimals) {
  std::string units = RoundedUnits(d, digits, decimals);
  const auto places = static_cast<size_t>(decimals);
  if (units.size() <= places) units.insert(0, places + 1 - units.size(), '0');
  std::string text = d.negative ? "-" : "";
  text.append(units, 0, units.size() - places);
  if (places > 0) {
    text.push_back('.');
    text.append(units, units.size() - places, places);
  }
  return text;
}

// " d.dddddddddddddddddE+dddd", "-" in place of the blank for a negative
// value; at least four exponent digits.
std::string ExponentForm(const Decimal18& d, const std::string& digits) {
  const uint64_t magnitude = d.exponent < 0 ? 0 - static_cast<uint64_t>(d.exponent) : static_cast<uint64_t>(d.exponent);
  std::string exponent = std::to_string(magnitude);
  if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
  return std::string(d.negative ? "-" : " ") + digits[0] + "." + digits.substr(1) + "E" + (d.exponent < 0 ? "-" : "+") +
         exponent;
}

}  // namespace

Decimal18 ToDecimal18(const Extended& x) {
  if (x.IsZero()) return {};
  if (x.exponent >= -kExactDecimalExponent && x.exponent <= kExactDecimalExponent) return ToDecimal18Exact(x);
  return internal::ToDecimal18Approximate(x);
}

Decimal18 internal::ToDecimal18Approximate(const Extended& x) {
  if (x.IsZero()) return {};
  // A wrong guess of k is off by one, and a second try (rarely a third) puts
  // it right.
  int64_t k = LeadingPowerOfTenGuess(x.exponent);
  uint64_t digits = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DigitsTry t = TryDigits(x, k);
    if (t.computed) digits = t.digits;
    if (t.k_step == 0) break;
    k += t.k_step;
  }
  return PackDecimal18(x.negative, k, digits);
}

std::string FormatNumber(const Extended& x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  const Decimal18 d = ToDecimal18(x);
  const std::string digits = std::to_string(d.digits);
  const bool exponent_form = d.digits != 0 && d.exponent >= 36;
  std::string text = exponent_form ? ExponentForm(d, digits) : FixedForm(d, digits, decimals);
  // Blanks on the left up to the width; never cut.
  if (width > 0 && text.size() < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace zim
