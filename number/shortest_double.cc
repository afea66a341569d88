// ShortestDigits, exactly on integers: for most values at once, from the
// interval of values that read back as x scaled to whole numbers on 64-bit
// pieces; otherwise digit by digit (on 128 bits where they suffice, big
// integers elsewhere), stopping at the first digit that lands within that
// interval. And the JSON text from those digits.
#include "number/shortest_double.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "number/printed_text.h"
#include "number/round_pack.h"
#include "number/wide_integer.h"

namespace zim {
namespace {

using internal::Limbs;

static_assert(std::numeric_limits<double>::is_iec559, "the digits are read from IEEE binary64 bits");

constexpr int kFractionBits = 52;
constexpr uint64_t kHiddenBit = uint64_t{1} << kFractionBits;
constexpr int kExponentMask = 0x7FF;
constexpr int kExponentBias = 1023 + kFractionBits;  // x = f * 2^(biased - kExponentBias)

// The bits of x (std::bit_cast is missing from some of the libraries that
// build the program).
uint64_t BitsOf(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The digits are found on big integers, and on 128-bit numbers wherever
// every value the search takes lies below 2^128: every double from about
// 5e-20 to 1e34, all that the commands write, without an allocation. Both
// run the one search below, each with its own operations.
using internal::U128;

void Assign(Limbs& v, uint64_t x) {
  v = internal::LimbsFrom(x);
}
void Assign(U128& v, uint64_t x) {
  v = U128{0, x};
}

using internal::Add;
using internal::Compare;
using internal::MultiplyAdd;
using internal::MultiplyByPowerOfTen;
using internal::ShiftLeft;
using internal::Subtract;

int Compare(const U128& a, const U128& b) {
  if (a.hi != b.hi) return a.hi < b.hi ? -1 : 1;
  if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
  return 0;
}

void Add(U128& v, const U128& addend) {
  v.lo += addend.lo;
  v.hi += addend.hi + (v.lo < addend.lo ? 1 : 0);
}

void Subtract(U128& v, const U128& subtrahend) {
  const uint64_t borrow = v.lo < subtrahend.lo ? 1 : 0;
  v.lo -= subtrahend.lo;
  v.hi -= subtrahend.hi + borrow;
}

void ShiftLeft(U128& v, int64_t bits) {
  v = internal::ShiftLeftWide(v, static_cast<int>(bits));
}

// v = v * factor + addend; the low half's two 32-bit halves each times the
// factor, so that no product exceeds 64 bits.
void MultiplyAdd(U128& v, uint32_t factor, uint32_t addend) {
  const uint64_t bottom = (v.lo & 0xFFFFFFFF) * factor + addend;
  const uint64_t top = (v.lo >> 32) * factor + (bottom >> 32);
  v = U128{v.hi * factor + (top >> 32), (top << 32) | (bottom & 0xFFFFFFFF)};
}

// v = v * 10^n, n >= 0: nine powers of ten at a time.
void MultiplyByPowerOfTen(U128& v, int64_t n) {
  for (; n >= 9; n -= 9) MultiplyAdd(v, 1000000000, 0);
  uint32_t rest = 1;
  for (; n > 0; --n) rest *= 10;
  MultiplyAdd(v, rest, 0);
}

// floor(r / s) for r < 10 s, r left as the rest: estimated from the leading
// 32 bits of s (rounded up, so at most one too small) and put right.
uint32_t NextDigit(Limbs& r, const Limbs& s, Limbs& scratch) {
  const int64_t pos = std::max<int64_t>(internal::BitLength(s) - 32, 0);
  const uint64_t divisor = internal::Bits64(s, pos) + (pos > 0 ? 1 : 0);
  auto d = static_cast<uint32_t>(internal::Bits64(r, pos) / divisor);
  if (d > 0) {
    scratch = s;
    internal::MultiplyAdd(scratch, d, 0);
    internal::Subtract(r, scratch);
  }
  while (internal::Compare(r, s) >= 0) {
    internal::Subtract(r, s);
    ++d;
  }
  return d;
}

// The same on 128 bits: one division where both fit in 64 bits, else s
// taken off at most nine times.
uint32_t NextDigit(U128& r, const U128& s, U128& /*scratch*/) {
  if (r.hi == 0 && s.hi == 0) {
    const uint64_t d = r.lo / s.lo;
    r.lo -= d * s.lo;
    return static_cast<uint32_t>(d);
  }
  uint32_t d = 0;
  while (Compare(r, s) >= 0) {
    Subtract(r, s);
    ++d;
  }
  return d;
}

// Whether the interval's upper end, (r + high) / s, reaches 1: lies beyond
// it, or on it when the ends of the interval read back too. `sum` is scratch.
template <typename Number>
bool ReachesOne(const Number& r, const Number& high, const Number& s, bool ends_included, Number& sum) {
  sum = r;
  Add(sum, high);
  const int c = Compare(sum, s);
  return ends_included ? c >= 0 : c > 0;
}

// x = f * 2^e, its neighbours as ShortestDigits finds them, and the power of
// ten that the search starts from.
struct Start {
  uint64_t f = 0;
  int e = 0;
  bool closer_below = false;
  bool ends_included = false;
  int64_t k = 0;
};

// Whether every value of the search from `start` lies below 2^128. The
// scale s starts as 2^(1 or 2) * 2^max(-e, 0) * 10^max(k, 0), of at most
// 3 + max(-e, 0) + 10 max(k, 0) / 3 + 1 bits (log2(10) < 10 / 3), takes at
// most one more factor of ten (4 bits), and every other value stays below
// 20 s (5 bits).
bool FitsU128(const Start& start) {
  const int64_t power_bits = start.k > 0 ? (10 * start.k + 2) / 3 : 0;
  return std::max(-start.e, 0) + power_bits + 13 <= 128;
}

// The shortest digits of the x of `start`, on numbers of type Number.
template <typename Number>
ShortestDecimal DigitsOf(const Start& start) {
  // x / 10^k = r / s, and the interval reaches from (r - low) / s to
  // (r + high) / s. Everything is counted in quarters of 2^e below a power of
  // two, in halves otherwise, so that both half distances are whole.
  // The distance above is the one below, or twice it below a power of two:
  // only then is it a number of its own, scaled with the others.
  const bool closer_below = start.closer_below;
  const bool ends_included = start.ends_included;
  const int e = start.e;
  Number r, s, low, twice_low;
  Assign(r, start.f << (closer_below ? 2 : 1));
  Assign(s, closer_below ? 4 : 2);
  Assign(low, 1);
  Assign(twice_low, 2);
  const Number& high = closer_below ? twice_low : low;
  Number* const all[] = {&r, &low, &twice_low};
  const std::span<Number* const> scaled(all, closer_below ? 3 : 2);
  if (e >= 0) {
    for (Number* v : scaled) ShiftLeft(*v, e);
  } else {
    ShiftLeft(s, -e);
  }
  int64_t k = start.k;
  if (k >= 0) {
    MultiplyByPowerOfTen(s, k);
  } else {
    for (Number* v : scaled) MultiplyByPowerOfTen(*v, -k);
  }
  Number sum, scratch;
  while (ReachesOne(r, high, s, ends_included, sum)) {
    MultiplyAdd(s, 10, 0);
    ++k;
  }

  // Now (r + high) / s lies below 1: the digits come after the point, and
  // the first of them is not 0 for the nearest decimal that reads back.
  // Each step takes the next digit d and asks whether the digits so far
  // with d (below x) or with d + 1 (above x) lie within the interval.
  uint64_t digits = 0;
  for (;;) {
    for (Number* v : scaled) MultiplyAdd(*v, 10, 0);
    uint32_t d = NextDigit(r, s, scratch);
    const int below = Compare(r, low);
    const bool d_reads_back = ends_included ? below <= 0 : below < 0;
    const bool next_reads_back = ReachesOne(r, high, s, ends_included, sum);
    if (d_reads_back && next_reads_back) {
      // Both: the nearer one, by the rest r / s against one half.
      Number twice = r;
      ShiftLeft(twice, 1);
      const int half = Compare(twice, s);
      if (half > 0 || (half == 0 && (d & 1) != 0)) ++d;
    } else if (next_reads_back) {
      ++d;
    }
    digits = digits * 10 + d;
    if (d_reads_back || next_reads_back) break;
  }
  ShortestDecimal out;
  out.digits = digits;
  out.exponent = static_cast<int32_t>(k - 1);
  return out;
}

// The most powers of five that a 64-bit number holds: 5^27 < 2^64 < 5^28.
constexpr int kMostFives = 27;

// The shortest digits of x at once, without the digit-by-digit search, for
// x = f * 2^e from about 7e-12 up to 2^53, every value but the smallest
// capacitances that the commands write; nothing elsewhere. In units of
// 2^(e - 2), x is v = 4f, the interval of values that read back as x reaches
// from v - 2 (v - 1 below a power of two) to v + 2, and all three times 10^j
// are 64-bit multiples of 5^j over 2^(2 - e - j) for the least j that makes
// the interval, at least 3 units wide, wider than 1 after it: then it holds
// a whole number, below 2^57. The decimals of fewest digits that read back
// are the multiples of the highest power of ten, 10^i, with one inside; of
// those the nearest to v * 10^j (of two equally near, the even one), digits
// / 10^(j - i).
std::optional<ShortestDecimal> DigitsAtOnce(const Start& start) {
  const int n = 2 - start.e;  // units of 2^-n
  if (n < 4 || n > 100) return std::nullopt;
  // The least j with 3 * 10^j > 2^n, from one below the guess of 2^n's
  // leading power of ten.
  int64_t j = std::max<int64_t>(internal::LeadingPowerOfTenGuess(n) - 1, 1);
  U128 three_powers = U128{0, 3};
  MultiplyByPowerOfTen(three_powers, j);
  const U128 two_power = internal::ShiftLeftWide(U128{0, 1}, n);
  while (Compare(three_powers, two_power) <= 0) {
    if (++j > kMostFives) return std::nullopt;
    MultiplyAdd(three_powers, 10, 0);
  }
  if (j > kMostFives) return std::nullopt;
  uint64_t fives = 1;
  for (int64_t i = 0; i < j; ++i) fives *= 5;
  // v * 10^j = v * 5^j / 2^(n - j), and the ends likewise.
  const int shift = n - static_cast<int>(j);
  const U128 value = internal::MultiplyFull(start.f << 2, fives);
  U128 upper = value;
  Add(upper, internal::MultiplyFull(2, fives));
  U128 lower = value;
  Subtract(lower, internal::MultiplyFull(start.closer_below ? 1 : 2, fives));
  // The whole numbers within the interval, from `least` to `most`. Neither
  // end is one: each is 5^j times a number with at most one factor of two
  // (2 (2f + 1), 2 (2f - 1) or 4f - 1) over 2^shift, and shift is at least 2
  // (10^j < 10 * 2^n / 3), so that whether the ends read back does not matter.
  bool lost = false;
  uint64_t most = internal::ShiftRightSticky(upper, shift, lost).lo;
  uint64_t least = internal::ShiftRightSticky(lower, shift, lost).lo + 1;
  // The highest power of ten with a multiple inside: least and most in its
  // units, least rounded up.
  int i = 0;
  uint64_t unit = 1;
  while (most / 10 >= (least + 9) / 10) {
    most /= 10;
    least = (least + 9) / 10;
    unit *= 10;
    ++i;
  }
  // v * 10^j in those units, rounded to nearest, ties to even, then kept
  // within the interval: its whole part, the first bit below it and whether
  // any further one is set.
  bool beyond = false;
  const uint64_t halves = internal::ShiftRightSticky(value, shift - 1, beyond).lo;
  const uint64_t whole = halves >> 1;
  const bool half = (halves & 1) != 0;
  uint64_t digits = whole / unit;
  const uint64_t rest = whole % unit;
  bool up = false;
  if (i == 0) {
    up = half && (beyond || (digits & 1) != 0);
  } else {
    const uint64_t twice = 2 * rest;
    up = twice > unit || (twice == unit && (half || beyond || (digits & 1) != 0));
  }
  if (up) ++digits;
  digits = std::clamp(digits, least, most);
  int32_t exponent = i - static_cast<int32_t>(j) - 1;
  for (uint64_t left = digits; left != 0; left /= 10) ++exponent;
  return ShortestDecimal{false, exponent, digits};
}

}  // namespace

ShortestDecimal ShortestDigits(double x) {
  const uint64_t bits = BitsOf(x);
  const bool negative = (bits >> 63) != 0;
  const uint64_t fraction = bits & (kHiddenBit - 1);
  const int biased = static_cast<int>(bits >> kFractionBits) & kExponentMask;
  if (biased == 0 && fraction == 0) return ShortestDecimal{negative, 0, 0};

  // x = f * 2^e; subnormals have the exponent of the smallest normals.
  Start start;
  start.f = biased == 0 ? fraction : fraction | kHiddenBit;
  start.e = std::max(biased, 1) - kExponentBias;
  // The doubles beside x lie 2^e away, except the one below a power of two
  // (other than the smallest normal), which lies 2^(e-1) away. A value
  // nearer to x than half way to either is read as x; one exactly half way
  // too when f is even, since a tie goes to the even significand.
  start.closer_below = fraction == 0 && biased > 1;
  start.ends_included = (start.f & 1) == 0;
  // A whole number below 2^53 is its own shortest decimal: the doubles
  // beside it lie at most 1 away, so that no decimal of fewer digits, each
  // a whole number of its own, reads back as it.
  if (start.e <= 0 && start.e > -kFractionBits - 1 && (start.f & ((uint64_t{1} << -start.e) - 1)) == 0) {
    uint64_t digits = start.f >> -start.e;
    int32_t exponent = -1;
    for (uint64_t rest = digits; rest != 0; rest /= 10) ++exponent;
    while (digits % 10 == 0) digits /= 10;
    return ShortestDecimal{negative, exponent, digits};
  }
  // The leading digit's power of ten is at least the guess, so 10^k with k
  // one above the guess is at most one power of ten too small for the
  // interval's upper end (which may round up to the next power of ten).
  const int leading_bit = start.e + static_cast<int>(std::bit_width(start.f)) - 1;
  start.k = internal::LeadingPowerOfTenGuess(leading_bit) + 1;
  if (auto at_once = DigitsAtOnce(start)) {
    at_once->negative = negative;
    return *at_once;
  }
  ShortestDecimal out = FitsU128(start) ? DigitsOf<U128>(start) : DigitsOf<Limbs>(start);
  out.negative = negative;
  return out;
}

std::string JsonNumberText(double x) {
  const uint64_t bits = BitsOf(x);
  if ((static_cast<int>(bits >> kFractionBits) & kExponentMask) == kExponentMask) return "null";
  const ShortestDecimal d = ShortestDigits(x);
  char digits[20];
  const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, d.digits).ptr - digits);
  return GeneralLayout(d.negative, std::string_view(digits, static_cast<std::size_t>(n)), d.exponent, std::max(15, n));
}

}  // namespace zim
