// The unsigned big integers of the exact decimal conversions.
#include "number/wide_integer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "number/round_pack.h"

namespace zim::internal {

void Trim(Limbs& v) {
  while (!v.empty() && v.back() == 0) v.pop_back();
}

Limbs LimbsFrom(uint64_t x) {
  Limbs v{static_cast<uint32_t>(x), static_cast<uint32_t>(x >> 32)};
  Trim(v);
  return v;
}

Limbs LimbsOfDigits(std::string_view digits) {
  // Nine digits at a time.
  Limbs n;
  for (size_t i = 0; i < digits.size(); i += 9) {
    uint32_t factor = 1, value = 0;
    for (const char c : digits.substr(i, 9)) {
      factor *= 10;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    MultiplyAdd(n, factor, value);
  }
  return n;
}

int64_t BitLength(const Limbs& v) {
  if (v.empty()) return 0;
  return static_cast<int64_t>(v.size()) * 32 - std::countl_zero(v.back());
}

int Compare(const Limbs& a, const Limbs& b) {
  // Without zero limbs on top, the longer number is the larger.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void MultiplyAdd(Limbs& v, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : v) {
    const uint64_t t = uint64_t{limb} * factor + carry;  // below 2^64
    limb = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) v.push_back(static_cast<uint32_t>(carry));
}

void MultiplyByPowerOfFive(Limbs& v, int64_t n) {
  // Thirteen factors of five at a time: 5^13 = 1220703125 < 2^32.
  constexpr uint32_t kFiveTo13 = 1220703125;
  for (; n >= 13; n -= 13) MultiplyAdd(v, kFiveTo13, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  MultiplyAdd(v, rest, 0);
}

void MultiplyByPowerOfTen(Limbs& v, int64_t n) {
  MultiplyByPowerOfFive(v, n);
  ShiftLeft(v, n);
}

Limbs MultiplyLimbs(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs product(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      const uint64_t t = uint64_t{a[i]} * b[j] + product[i + j] + carry;  // below 2^64
      product[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    product[i + b.size()] = static_cast<uint32_t>(carry);
  }
  Trim(product);
  return product;
}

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

void Add(Limbs& v, const Limbs& addend) {
  if (v.size() < addend.size()) v.resize(addend.size(), 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i >= addend.size() && carry == 0) break;
    const uint64_t sum = uint64_t{v[i]} + (i < addend.size() ? addend[i] : 0) + carry;
    v[i] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) v.push_back(static_cast<uint32_t>(carry));
}

void Subtract(Limbs& v, const Limbs& subtrahend) {
  uint32_t borrow = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i >= subtrahend.size() && borrow == 0) break;
    const uint64_t taken = uint64_t{i < subtrahend.size() ? subtrahend[i] : 0} + borrow;
    borrow = v[i] < taken ? 1 : 0;
    v[i] = static_cast<uint32_t>(v[i] - taken);
  }
  Trim(v);
}

namespace {

// Limb k of v; 0 outside it.
uint32_t LimbAt(const Limbs& v, int64_t k) {
  return k >= 0 && k < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(k)] : 0;
}

// The 32 bits of v from bit `pos` (>= 0) up.
uint64_t Bits32(const Limbs& v, int64_t pos) {
  const int64_t k = pos / 32;
  const int r = static_cast<int>(pos % 32);
  if (r == 0) return LimbAt(v, k);
  return (LimbAt(v, k) >> r) | static_cast<uint32_t>(LimbAt(v, k + 1) << (32 - r));
}

}  // namespace

bool BitAt(const Limbs& v, int64_t i) {
  return i >= 0 && ((LimbAt(v, i / 32) >> (i % 32)) & 1);
}

uint64_t Bits64(const Limbs& v, int64_t pos) {
  return (Bits32(v, pos + 32) << 32) | Bits32(v, pos);
}

bool AnyBitBelow(const Limbs& v, int64_t pos) {
  if (pos <= 0) return false;
  const int64_t whole = std::min<int64_t>(pos / 32, static_cast<int64_t>(v.size()));
  for (int64_t k = 0; k < whole; ++k) {
    if (v[static_cast<size_t>(k)] != 0) return true;
  }
  const int r = static_cast<int>(pos % 32);
  return r != 0 && (LimbAt(v, pos / 32) & ((uint32_t{1} << r) - 1)) != 0;
}

// ---------------------------------------------------------------------------
// Long division on 32-bit digits. The divisor is scaled so that its top bit
// is set; each quotient digit is estimated from the two leading digits of
// the rest, corrected down at most twice by the third, and if the product
// still exceeds the rest, once more by adding the divisor back.

namespace {

constexpr uint64_t kBase = uint64_t{1} << 32;

// v = v / divisor in place, digit by digit from the top, the remainder
// carried down; returns the remainder.
uint32_t DivideInPlace(Limbs& v, uint32_t divisor) {
  uint64_t rest = 0;
  for (size_t j = v.size(); j-- > 0;) {
    const uint64_t current = (rest << 32) | v[j];
    v[j] = static_cast<uint32_t>(current / divisor);
    rest = current % divisor;
  }
  Trim(v);
  return static_cast<uint32_t>(rest);
}

// u / v for a single-limb v.
void DivideBySingleLimb(const Limbs& u, uint32_t v, Limbs& quotient, Limbs& remainder) {
  quotient = u;
  remainder = LimbsFrom(DivideInPlace(quotient, v));
}

// The estimate of the quotient digit of un[j .. j + n] / vn (n = vn.size(),
// vn's top bit set): exact, or one too large.
uint64_t EstimateDigit(const Limbs& un, const Limbs& vn, size_t j) {
  const size_t n = vn.size();
  const uint64_t top = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
  uint64_t qhat = top / vn[n - 1];
  uint64_t rhat = top % vn[n - 1];
  while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
    --qhat;
    rhat += vn[n - 1];
    if (rhat >= kBase) break;
  }
  return qhat;
}

// un[j .. j + n] -= q * vn; whether that went below zero (un then holds the
// difference plus 2^(32 (n + 1))).
bool SubtractMultiple(Limbs& un, const Limbs& vn, size_t j, uint64_t q) {
  const size_t n = vn.size();
  int64_t borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t p = q * vn[i];
    const int64_t t = int64_t{un[i + j]} - borrow - static_cast<int64_t>(p & 0xFFFFFFFF);
    un[i + j] = static_cast<uint32_t>(t);
    borrow = static_cast<int64_t>(p >> 32) - (t >> 32);
  }
  const int64_t t = int64_t{un[j + n]} - borrow;
  un[j + n] = static_cast<uint32_t>(t);
  return t < 0;
}

// un[j .. j + n] += vn, the carry out of the top dropped (it cancels the
// borrow of SubtractMultiple).
void AddBack(Limbs& un, const Limbs& vn, size_t j) {
  const size_t n = vn.size();
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint64_t sum = uint64_t{un[i + j]} + vn[i] + carry;
    un[i + j] = static_cast<uint32_t>(sum);
    carry = sum >> 32;
  }
  un[j + n] = static_cast<uint32_t>(un[j + n] + carry);
}

// The low n limbs of un shifted right by s (0 to 31) bits: the remainder
// without the scaling.
Limbs Unscaled(const Limbs& un, size_t n, int s) {
  Limbs out(n);
  for (size_t i = 0; i < n; ++i) out[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (32 - s));
  Trim(out);
  return out;
}

}  // namespace

void DivideLimbs(const Limbs& u, const Limbs& v, Limbs& quotient, Limbs& remainder) {
  if (Compare(u, v) < 0) {
    quotient.clear();
    remainder = u;
    return;
  }
  if (v.size() == 1) {
    DivideBySingleLimb(u, v[0], quotient, remainder);
    return;
  }
  // Scale both by 2^s so that vn's top bit is set; un gets one more limb.
  const int s = std::countl_zero(v.back());
  Limbs vn = v, un = u;
  ShiftLeft(vn, s);
  ShiftLeft(un, s);
  un.resize(u.size() + 1, 0);
  quotient.assign(u.size() - v.size() + 1, 0);
  for (size_t j = quotient.size(); j-- > 0;) {
    uint64_t q = EstimateDigit(un, vn, j);
    if (SubtractMultiple(un, vn, j, q)) {  // q was one too large
      --q;
      AddBack(un, vn, j);
    }
    quotient[j] = static_cast<uint32_t>(q);
  }
  Trim(quotient);
  remainder = Unscaled(un, v.size(), s);
}

Extended RoundLimbs(bool negative, const Limbs& v, int64_t scale, bool inexact) {
  const int64_t length = BitLength(v);
  const int64_t exponent = length - 1 + scale;
  // Up to 64 bits: exact, only shifted up to bit 63.
  if (length <= 64) return PackClamped(negative, exponent, Bits64(v, 0) << (64 - length));
  // Longer: the leading 64 bits, the round bit below them, and sticky.
  const int64_t cut = length - 64;
  const bool round = BitAt(v, cut - 1);
  const bool sticky = inexact || AnyBitBelow(v, cut - 1);
  return RoundNearestEven(negative, exponent, Bits64(v, cut), round, sticky);
}

std::string DigitsOfLimbs(const Limbs& v) {
  // Nine digits at a time, from the bottom: the rest divided by 10^9 in
  // place, its remainder the next group.
  constexpr uint32_t kBillion = 1000000000;
  std::vector<uint32_t> groups;
  groups.reserve(v.size() * 32 / 29 + 1);  // 10^9 > 2^29
  Limbs rest = v;
  while (!rest.empty()) groups.push_back(DivideInPlace(rest, kBillion));
  // The leading group as it is, each one after it with its nine digits.
  std::string digits;
  digits.reserve(groups.size() * 9);
  for (size_t i = groups.size(); i-- > 0;) {
    char group[9];
    uint32_t value = groups[i];
    int n = 0;
    do {
      group[8 - n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 || (i + 1 < groups.size() && n < 9));
    digits.append(group + 9 - n, static_cast<size_t>(n));
  }
  return digits;
}

int64_t LeadingPowerOfTenGuess(int64_t exponent) {
  constexpr double kLog10Of2 = 0.30102999566398119521;
  return static_cast<int64_t>(std::floor(static_cast<double>(exponent) * kLog10Of2));
}

}  // namespace zim::internal
