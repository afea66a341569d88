// ShortestDigits: digit by digit on exact big integers, stopping at the first
// digit that lands within the interval of values that read back as x; and
// the JSON text from those digits.
#include "number/shortest_double.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <span>

#include "number/printed_text.h"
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

// Whether the interval's upper end, (r + high) / s, reaches 1: lies beyond
// it, or on it when the ends of the interval read back too. `sum` is scratch.
bool ReachesOne(const Limbs& r, const Limbs& high, const Limbs& s, bool ends_included, Limbs& sum) {
  sum = r;
  internal::Add(sum, high);
  const int c = internal::Compare(sum, s);
  return ends_included ? c >= 0 : c > 0;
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

}  // namespace

ShortestDecimal ShortestDigits(double x) {
  const uint64_t bits = BitsOf(x);
  ShortestDecimal out;
  out.negative = (bits >> 63) != 0;
  const uint64_t fraction = bits & (kHiddenBit - 1);
  const int biased = static_cast<int>(bits >> kFractionBits) & kExponentMask;
  if (biased == 0 && fraction == 0) return out;

  // x = f * 2^e; subnormals have the exponent of the smallest normals.
  const uint64_t f = biased == 0 ? fraction : fraction | kHiddenBit;
  const int e = std::max(biased, 1) - kExponentBias;
  // The doubles beside x lie 2^e away, except the one below a power of two
  // (other than the smallest normal), which lies 2^(e-1) away. A value
  // nearer to x than half way to either is read as x; one exactly half way
  // too when f is even, since a tie goes to the even significand.
  const bool closer_below = fraction == 0 && biased > 1;
  const bool ends_included = (f & 1) == 0;

  // x / 10^k = r / s, and the interval reaches from (r - low) / s to
  // (r + high) / s. Everything is counted in quarters of 2^e below a power of
  // two, in halves otherwise, so that both half distances are whole.
  // The distance above is the one below, or twice it below a power of two:
  // only then is it a number of its own, scaled with the others.
  Limbs r = internal::LimbsFrom(f << (closer_below ? 2 : 1));
  Limbs s = internal::LimbsFrom(closer_below ? 4 : 2);
  Limbs low{1};
  Limbs twice_low{2};
  const Limbs& high = closer_below ? twice_low : low;
  Limbs* const all[] = {&r, &low, &twice_low};
  const std::span<Limbs* const> scaled(all, closer_below ? 3 : 2);
  if (e >= 0) {
    for (Limbs* v : scaled) internal::ShiftLeft(*v, e);
  } else {
    internal::ShiftLeft(s, -e);
  }
  // The leading digit's power of ten is at least the guess, so 10^k with k
  // one above the guess is at most one power of ten too small for the
  // interval's upper end (which may round up to the next power of ten).
  const int leading_bit = e + static_cast<int>(std::bit_width(f)) - 1;
  int64_t k = internal::LeadingPowerOfTenGuess(leading_bit) + 1;
  if (k >= 0) {
    internal::MultiplyByPowerOfTen(s, k);
  } else {
    for (Limbs* v : scaled) internal::MultiplyByPowerOfTen(*v, -k);
  }
  Limbs sum, scratch;
  while (ReachesOne(r, high, s, ends_included, sum)) {
    internal::MultiplyAdd(s, 10, 0);
    ++k;
  }

  // Now (r + high) / s lies below 1: the digits come after the point, and
  // the first of them is not 0 for the nearest decimal that reads back.
  // Each step takes the next digit d and asks whether the digits so far
  // with d (below x) or with d + 1 (above x) lie within the interval.
  uint64_t digits = 0;
  for (;;) {
    for (Limbs* v : scaled) internal::MultiplyAdd(*v, 10, 0);
    uint32_t d = NextDigit(r, s, scratch);
    const int below = internal::Compare(r, low);
    const bool d_reads_back = ends_included ? below <= 0 : below < 0;
    const bool next_reads_back = ReachesOne(r, high, s, ends_included, sum);
    if (d_reads_back && next_reads_back) {
      // Both: the nearer one, by the rest r / s against one half.
      Limbs twice = r;
      internal::ShiftLeft(twice, 1);
      const int half = internal::Compare(twice, s);
      if (half > 0 || (half == 0 && (d & 1) != 0)) ++d;
    } else if (next_reads_back) {
      ++d;
    }
    digits = digits * 10 + d;
    if (d_reads_back || next_reads_back) break;
  }
  out.digits = digits;
  out.exponent = static_cast<int32_t>(k - 1);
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
