#include "number/extended.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace zim {
namespace {

constexpr uint64_t kTopBit = uint64_t{1} << 63;
constexpr uint64_t kLow32 = 0xFFFFFFFF;
constexpr uint64_t kTenTo17 = 100000000000000000;
constexpr uint64_t kTenTo18 = 1000000000000000000;
constexpr double kLog10Of2 = 0.30102999566398119521;

// ---------------------------------------------------------------------------
// 64-bit building blocks.

struct U128 {
  uint64_t hi = 0;
  uint64_t lo = 0;
};

// The full 128-bit product of two 64-bit numbers, from four 32 x 32 products.
U128 MultiplyFull(uint64_t a, uint64_t b) {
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

// A nonzero result; an exponent beyond the int32_t range is clamped to it.
Extended MakeExtended(bool negative, int64_t exponent, uint64_t significand) {
  exponent = std::clamp<int64_t>(exponent, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return {negative, static_cast<int32_t>(exponent), significand};
}

// Round to nearest, ties to even. `significand` holds the leading 64 bits of
// an exact value whose leading bit has the power of two `exponent`; `round` is
// the next bit and `sticky` tells whether anything below it is nonzero. A
// carry out of the 64 bits makes the significand 1.0 and raises the exponent.
Extended RoundNearestEven(bool negative, int64_t exponent, uint64_t significand, bool round, bool sticky) {
  if (round && (sticky || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kTopBit;
      ++exponent;
    }
  }
  return MakeExtended(negative, exponent, significand);
}

// ---------------------------------------------------------------------------
// Unsigned big integers for the exact decimal conversions.

using internal::Limbs;

void Trim(Limbs& v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}

Limbs LimbsFrom(uint64_t x) {
  Limbs v{static_cast<uint32_t>(x), static_cast<uint32_t>(x >> 32)};
  Trim(v);
  return v;
}

int64_t BitLength(const Limbs& v) {
  return v.empty() ? 0 : static_cast<int64_t>(v.size()) * 32 - std::countl_zero(v.back());
}

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// v = v * factor + addend.
void MultiplyAdd(Limbs& v, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : v) {
    const uint64_t t = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) v.push_back(static_cast<uint32_t>(carry));
}

// v = v * 5^n, thirteen factors of five (1220703125 < 2^32) at a time.
void MultiplyByPowerOfFive(Limbs& v, int64_t n) {
  constexpr uint32_t kFiveTo13 = 1220703125;
  for (; n >= 13; n -= 13) MultiplyAdd(v, kFiveTo13, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplyAdd(v, rest, 0);
}

// v = v * 2^bits.
void ShiftLeft(Limbs& v, int64_t bits) {
  if (v.empty() || bits <= 0) return;
  const int rest = static_cast<int>(bits % 32);
  if (rest != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : v) {
      const uint32_t out = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = out;
    }
    if (carry != 0) v.push_back(carry);
  }
  v.insert(v.begin(), static_cast<size_t>(bits / 32), 0);
}

uint32_t LimbAt(const Limbs& v, int64_t k) {
  return k >= 0 && k < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(k)] : 0;
}

// Bit i of v.
bool BitAt(const Limbs& v, int64_t i) {
  return i >= 0 && ((LimbAt(v, i / 32) >> (i % 32)) & 1);
}

// The 64 bits of v from bit `pos` (>= 0) up.
uint64_t Bits64(const Limbs& v, int64_t pos) {
  const auto bits32 = [&v](int64_t p) -> uint64_t {
    const int64_t k = p / 32;
    const int r = static_cast<int>(p % 32);
    if (r == 0) return LimbAt(v, k);
    return (LimbAt(v, k) >> r) | static_cast<uint32_t>(LimbAt(v, k + 1) << (32 - r));
  };
  return (bits32(pos + 32) << 32) | bits32(pos);
}

// Whether any bit of v below bit `pos` is set.
bool AnyBitBelow(const Limbs& v, int64_t pos) {
  if (pos <= 0) return false;
  const int64_t whole = std::min<int64_t>(pos / 32, static_cast<int64_t>(v.size()));
  for (int64_t k = 0; k < whole; ++k) {
    if (v[static_cast<size_t>(k)] != 0) return true;
  }
  const int r = static_cast<int>(pos % 32);
  return r != 0 && (LimbAt(v, pos / 32) & ((uint32_t{1} << r) - 1)) != 0;
}

}  // namespace

// Long division on 32-bit digits: v is scaled so that its top bit is set;
// each quotient digit is estimated from the two leading digits of the rest,
// corrected down at most twice by the third, and if the product still
// exceeds the rest, once more by adding v back.
void internal::DivideLimbs(const Limbs& u, const Limbs& v, Limbs& quotient, Limbs& remainder) {
  if (Compare(u, v) < 0) {
    quotient.clear();
    remainder = u;
    return;
  }
  const size_t n = v.size();
  const size_t m = u.size() - n;
  quotient.assign(m + 1, 0);
  if (n == 1) {
    uint64_t rest = 0;
    for (size_t j = u.size(); j-- > 0;) {
      const uint64_t current = (rest << 32) | u[j];
      quotient[j] = static_cast<uint32_t>(current / v[0]);
      rest = current % v[0];
    }
    Trim(quotient);
    remainder = LimbsFrom(rest);
    return;
  }
  const int s = std::countl_zero(v.back());
  const auto shifted = [s](uint32_t high, uint32_t low) -> uint32_t {
    return s == 0 ? high : (high << s) | (low >> (32 - s));
  };
  Limbs vn(n), un(u.size() + 1);
  for (size_t i = n - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = v[0] << s;
  un[u.size()] = shifted(0, u.back());
  for (size_t i = u.size() - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = u[0] << s;

  constexpr uint64_t kBase = uint64_t{1} << 32;
  for (size_t j = m + 1; j-- > 0;) {
    const uint64_t top = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
    uint64_t qhat = top / vn[n - 1];
    uint64_t rhat = top % vn[n - 1];
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    // un[j .. j + n] -= qhat * vn.
    int64_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t p = qhat * vn[i];
      const int64_t t = int64_t{un[i + j]} - borrow - static_cast<int64_t>(p & kLow32);
      un[i + j] = static_cast<uint32_t>(t);
      borrow = static_cast<int64_t>(p >> 32) - (t >> 32);
    }
    const int64_t t = int64_t{un[j + n]} - borrow;
    un[j + n] = static_cast<uint32_t>(t);
    if (t < 0) {  // qhat was one too large: add vn back.
      --qhat;
      uint64_t carry = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint64_t sum = uint64_t{un[i + j]} + vn[i] + carry;
        un[i + j] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
      }
      un[j + n] = static_cast<uint32_t>(un[j + n] + carry);
    }
    quotient[j] = static_cast<uint32_t>(qhat);
  }
  Trim(quotient);
  remainder.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    remainder[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (32 - s));
  }
  Trim(remainder);
}

namespace {

// The 64-bit rounding (nearest, ties to even) of v * 2^scale, v nonzero.
// `inexact` adds a positive amount below v's last bit; it is only used when
// v has more than 64 bits, so that amount lies below the round bit.
Extended RoundLimbs(bool negative, const Limbs& v, int64_t scale, bool inexact) {
  const int64_t length = BitLength(v);
  const int64_t exponent = length - 1 + scale;
  if (length <= 64) return MakeExtended(negative, exponent, Bits64(v, 0) << (64 - length));
  const int64_t cut = length - 64;
  return RoundNearestEven(negative, exponent, Bits64(v, cut), BitAt(v, cut - 1), inexact || AnyBitBelow(v, cut - 1));
}

// ---------------------------------------------------------------------------
// Number words.

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Skips digits from `i` on and returns them.
std::string_view TakeDigits(std::string_view word, size_t& i) {
  const size_t begin = i;
  while (i < word.size() && IsDigit(word[i])) ++i;
  return word.substr(begin, i - begin);
}

// The exact value (-1)^negative * digits * 10^scale, rounded to 64 bits.
Extended DecimalToExtended(bool negative, std::string_view digits, int64_t scale) {
  Limbs n;
  for (size_t i = 0; i < digits.size(); i += 9) {
    const std::string_view chunk = digits.substr(i, 9);
    uint32_t factor = 1, value = 0;
    for (const char c : chunk) {
      factor *= 10;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    MultiplyAdd(n, factor, value);
  }
  if (scale >= 0) {  // digits * 5^scale * 2^scale, exact.
    MultiplyByPowerOfFive(n, scale);
    return RoundLimbs(negative, n, scale, false);
  }
  // digits / 10^p = (digits * 2^s / 5^p) * 2^(-s - p), with s chosen so that
  // the quotient has at least 65 bits and the remainder decides the rest.
  const int64_t p = -scale;
  Limbs five_to_p{1};
  MultiplyByPowerOfFive(five_to_p, p);
  const int64_t s = std::max<int64_t>(0, BitLength(five_to_p) + 65 - BitLength(n));
  ShiftLeft(n, s);
  Limbs quotient, remainder;
  internal::DivideLimbs(n, five_to_p, quotient, remainder);
  return RoundLimbs(negative, quotient, -s - p, !remainder.empty());
}

// ---------------------------------------------------------------------------
// Decimal output.

Decimal18 ToDecimal18Exact(const Extended& x) {
  // x = significand * 2^e2. With k0 = floor(exponent * log10(2)) the leading
  // digit's power of ten is k0 or k0 + 1, so x * 10^(17 - k0) has 18 or 19
  // digits before the point: computed as a quotient with remainder, using
  // 10^t = 5^t * 2^t.
  const int64_t e2 = int64_t{x.exponent} - 63;
  const auto k0 = static_cast<int64_t>(std::floor(x.exponent * kLog10Of2));
  const int64_t t = 17 - k0;
  Limbs num = LimbsFrom(x.significand), den{1};
  if (t >= 0) {
    MultiplyByPowerOfFive(num, t);
  } else {
    MultiplyByPowerOfFive(den, -t);
  }
  if (e2 + t >= 0) {
    ShiftLeft(num, e2 + t);
  } else {
    ShiftLeft(den, -(e2 + t));
  }
  Limbs quotient, remainder;
  internal::DivideLimbs(num, den, quotient, remainder);
  uint64_t digits = Bits64(quotient, 0);
  int64_t exponent = k0;
  bool above_half = false, tie = false;
  if (digits >= kTenTo18) {  // 19 digits: the last one and the remainder decide.
    const uint64_t last = digits % 10;
    digits /= 10;
    ++exponent;
    above_half = last > 5 || (last == 5 && !remainder.empty());
    tie = last == 5 && remainder.empty();
  } else {
    ShiftLeft(remainder, 1);
    const int c = Compare(remainder, den);
    above_half = c > 0;
    tie = c == 0;
  }
  // Round to nearest, ties to even, on the 18th digit.
  if (above_half || (tie && (digits & 1) != 0)) ++digits;
  if (digits == kTenTo18) {
    digits = kTenTo17;
    ++exponent;
  }
  return {x.negative, static_cast<int32_t>(exponent), digits};
}

// A 128-bit significand with a binary scale: (hi * 2^64 + lo) * 2^scale,
// bit 63 of hi set.
struct Wide {
  uint64_t hi = 0;
  uint64_t lo = 0;
  int64_t scale = 0;
};

// The leading 128 bits of a * b, the rest cut off.
Wide MultiplyWide(const Wide& a, const Wide& b) {
  const U128 hh = MultiplyFull(a.hi, b.hi), hl = MultiplyFull(a.hi, b.lo);
  const U128 lh = MultiplyFull(a.lo, b.hi), ll = MultiplyFull(a.lo, b.lo);
  // Columns of 64 bits: w1 = ll.hi + hl.lo + lh.lo, w2 = hh.lo + hl.hi + lh.hi,
  // w3 = hh.hi, each with the carries of the column below.
  uint64_t w1 = ll.hi, carry1 = 0;
  w1 += hl.lo;
  carry1 += w1 < hl.lo;
  w1 += lh.lo;
  carry1 += w1 < lh.lo;
  uint64_t w2 = hh.lo, carry2 = 0;
  w2 += hl.hi;
  carry2 += w2 < hl.hi;
  w2 += lh.hi;
  carry2 += w2 < lh.hi;
  w2 += carry1;
  carry2 += w2 < carry1;
  uint64_t w3 = hh.hi + carry2;
  int64_t scale = a.scale + b.scale + 128;
  if ((w3 & kTopBit) == 0) {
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

}  // namespace

Extended ExtendedFromInt(int64_t value) {
  if (value == 0) return {};
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int zeros = std::countl_zero(magnitude);
  return {negative, 63 - zeros, magnitude << zeros};
}

Extended Multiply(const Extended& a, const Extended& b) {
  if (a.IsZero() || b.IsZero()) return {};
  // The product of two significands lies in [2^126, 2^128): take its leading
  // 64 bits, the next one as the round bit, the rest as sticky.
  U128 p = MultiplyFull(a.significand, b.significand);
  int64_t exponent = int64_t{a.exponent} + b.exponent;
  if ((p.hi & kTopBit) != 0) {
    ++exponent;
  } else {
    p.hi = (p.hi << 1) | (p.lo >> 63);
    p.lo <<= 1;
  }
  return RoundNearestEven(a.negative != b.negative, exponent, p.hi, (p.lo >> 63) != 0, (p.lo << 1) != 0);
}

Extended Divide(const Extended& a, const Extended& b) {
  if (a.IsZero() || b.IsZero()) return {};
  // Restoring long division of the significands, one quotient bit a step:
  // the first bit is 1 either for a / b (a >= b) or for 2a / b (a < b, one
  // power of two lower); then 63 more bits, the round bit, and the remainder
  // as sticky. The remainder stays below the divisor throughout; when doubling
  // it carries out of 64 bits it is certainly above the divisor.
  const uint64_t divisor = b.significand;
  int64_t exponent = int64_t{a.exponent} - b.exponent;
  uint64_t remainder = 0;
  if (a.significand >= divisor) {
    remainder = a.significand - divisor;
  } else {
    --exponent;
    remainder = (a.significand << 1) - divisor;  // 2a - b, which is below b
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
  uint64_t quotient = 1;
  for (int i = 0; i < 63; ++i) quotient = (quotient << 1) | next_bit();
  const bool round = next_bit() != 0;
  return RoundNearestEven(a.negative != b.negative, exponent, quotient, round, remainder != 0);
}

std::optional<Extended> ParseNumberWord(std::string_view word) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }
  const std::string_view whole = TakeDigits(word, i);
  std::string_view fraction;
  bool point = false;
  if (i < word.size() && word[i] == '.') {
    point = true;
    ++i;
    fraction = TakeDigits(word, i);
  }
  if (whole.empty() && !point) return std::nullopt;
  int64_t exponent10 = 0;
  if (i < word.size() && (word[i] == 'E' || word[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
      exponent_negative = word[i] == '-';
      ++i;
    }
    const std::string_view exponent_digits = TakeDigits(word, i);
    if (exponent_digits.empty()) return std::nullopt;
    for (const char c : exponent_digits) {
      exponent10 = std::min<int64_t>(exponent10 * 10 + (c - '0'), kMaxDecimalExponent + 1);
    }
    if (exponent10 > kMaxDecimalExponent) return std::nullopt;
    if (exponent_negative) exponent10 = -exponent10;
  }
  if (i != word.size()) return std::nullopt;

  // The significant digits, without leading and trailing zeros.
  std::string digits;
  digits.reserve(whole.size() + fraction.size());
  digits.append(whole);
  digits.append(fraction);
  int64_t scale = exponent10 - static_cast<int64_t>(fraction.size());
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return Extended{};
  const size_t last = digits.find_last_not_of('0');
  scale += static_cast<int64_t>(digits.size() - 1 - last);
  const std::string_view significant = std::string_view(digits).substr(first, last + 1 - first);
  // At 10^4933 and above the value is certainly out of range.
  if (static_cast<int64_t>(significant.size()) - 1 + scale > 4932) return std::nullopt;
  const Extended value = DecimalToExtended(negative, significant, scale);
  if (value.exponent > kExtendedMaxExponent) return std::nullopt;
  return value;
}

Decimal18 ToDecimal18(const Extended& x) {
  if (x.IsZero()) return {};
  if (x.exponent >= -kExactDecimalExponent && x.exponent <= kExactDecimalExponent) {
    return ToDecimal18Exact(x);
  }
  return internal::ToDecimal18Approximate(x);
}

Decimal18 internal::ToDecimal18Approximate(const Extended& x) {
  if (x.IsZero()) return {};
  auto k = static_cast<int64_t>(std::floor(x.exponent * kLog10Of2));
  uint64_t digits = 0;
  // x * 10^(17 - k) should lie in [10^17, 10^18); a wrong guess of k is off
  // by one, and a second try (rarely a third) puts it right.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const Wide scaled = MultiplyWide(Wide{x.significand, 0, int64_t{x.exponent} - 127}, PowerOfTenWide(17 - k));
    const int64_t shift = -scaled.scale;  // scaled = (hi:lo) / 2^shift
    if (shift < 64) {                     // 2^64 or more
      ++k;
      continue;
    }
    if (shift > 128) {  // below 1
      --k;
      continue;
    }
    const uint64_t integer = shift == 128 ? 0 : scaled.hi >> (shift - 64);
    const uint64_t round = shift > 64 ? (scaled.hi >> (shift - 65)) & 1 : (scaled.lo >> 63) & 1;
    digits = integer + round;
    if (digits < kTenTo17) {
      --k;
    } else if (integer >= kTenTo18) {
      ++k;
    } else {
      break;
    }
  }
  if (digits == kTenTo18) {
    digits = kTenTo17;
    ++k;
  }
  return {x.negative, static_cast<int32_t>(k), digits};
}

std::string FormatNumber(const Extended& x, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  const Decimal18 d = ToDecimal18(x);
  const std::string digits = std::to_string(d.digits);
  std::string text;
  if (d.digits != 0 && d.exponent >= 36) {
    const uint64_t magnitude =
        d.exponent < 0 ? 0 - static_cast<uint64_t>(d.exponent) : static_cast<uint64_t>(d.exponent);
    std::string exponent = std::to_string(magnitude);
    if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
    text = std::string(d.negative ? "-" : " ") + digits[0] + "." + digits.substr(1) + "E" +
           (d.exponent < 0 ? "-" : "+") + exponent;
  } else {
    // The magnitude in units of 10^-decimals, as decimal digits. The digits
    // at places 10^-decimals and above are kept.
    std::string units;
    const int64_t kept = int64_t{d.exponent} + decimals + 1;
    if (d.digits == 0 || kept < 0) {
      units = "0";
    } else if (kept >= 18) {
      units = digits + std::string(static_cast<size_t>(kept - 18), '0');
    } else {
      uint64_t dropped_scale = 1;
      for (int64_t i = 0; i < 18 - kept; ++i) dropped_scale *= 10;
      uint64_t kept_value = d.digits / dropped_scale;
      const uint64_t first_dropped = d.digits / (dropped_scale / 10) % 10;
      // Half away from zero on the decimal digits: a first dropped digit of
      // 5 or more rounds the magnitude up.
      if (first_dropped >= 5) ++kept_value;
      units = std::to_string(kept_value);
    }
    const auto places = static_cast<size_t>(decimals);
    if (units.size() <= places) units.insert(0, places + 1 - units.size(), '0');
    if (d.negative) text.push_back('-');
    text.append(units, 0, units.size() - places);
    if (places > 0) {
      text.push_back('.');
      text.append(units, units.size() - places, places);
    }
  }
  if (width > 0 && text.size() < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace zim
