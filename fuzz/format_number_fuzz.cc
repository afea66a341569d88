// Number output over arbitrary values: any sign, any 32-bit exponent, any
// significand (shifted up until bit 63 is set, so that the value is
// normalised), any field width and number of decimals.
//
// Input: sign byte, exponent (4 bytes), significand (8 bytes), width byte,
// decimals byte; a short input is padded with zeros.
//
// What must hold:
//  - ToDecimal18 gives 18 digits (10^17 to 10^18 - 1, or zero for zero) with
//    the sign of x, and, for moderate exponents, exactly the exact
//    reference's digits; its approximate path is at most one unit in the
//    18th digit away from the exact one;
//  - FormatNumber's text is the one built here from those 18 digits by the
//    rules of number output: rounding to the decimals half away from zero,
//    zeros beyond the 18 digits, "-" for a negative x, the exponent form from
//    10^36 on, blanks on the left up to the width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "number/decimal_output.h"
#include "number/extended.h"
#include "support/exact_reference.h"

namespace {

constexpr uint64_t kLowest18 = 100000000000000000;   // 10^17
constexpr uint64_t kHighest18 = 999999999999999999;  // 10^18 - 1

// The text of number output, from the 18 digits of x.
std::string ExpectedText(bool negative, const zim::Decimal18& d, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  std::string text;
  if (d.digits != 0 && d.exponent >= 36) {
    const std::string digits = std::to_string(d.digits);
    std::string exponent = std::to_string(d.exponent);
    if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
    text = std::string(negative ? "-" : " ") + digits[0] + "." + digits.substr(1) + "E+" + exponent;
  } else {
    // All the digits of |x| with the point after `integer_digits` of them.
    std::string digits;
    int64_t integer_digits = 1;
    // Below 10^-20 every kept digit and the first dropped one are 0.
    if (d.digits != 0 && d.exponent >= -20) {
      digits = std::to_string(d.digits);
      if (d.exponent >= 0) {
        integer_digits = int64_t{d.exponent} + 1;
        if (static_cast<int64_t>(digits.size()) < integer_digits) digits.resize(integer_digits, '0');
      } else {
        digits.insert(0, static_cast<std::size_t>(-int64_t{d.exponent}), '0');
      }
    } else {
      digits = "0";
    }
    // Keep `decimals` places, round on the first dropped digit.
    const std::size_t kept = static_cast<std::size_t>(integer_digits + decimals);
    const bool round_up = digits.size() > kept && digits[kept] >= '5';
    digits.resize(kept, '0');
    if (round_up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(0, 1, '1');
        ++integer_digits;
      } else {
        ++digits[i - 1];
      }
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(integer_digits));
    const std::size_t nonzero = integer.find_first_not_of('0');
    integer = nonzero == std::string::npos ? "0" : integer.substr(nonzero);
    text = (negative ? "-" : "") + integer;
    if (decimals > 0) text += "." + digits.substr(static_cast<std::size_t>(integer_digits));
  }
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

bool Adjacent(const zim::Decimal18& a, const zim::Decimal18& b) {
  if (a.negative != b.negative) return false;
  if (a.exponent == b.exponent) return (a.digits > b.digits ? a.digits - b.digits : b.digits - a.digits) <= 1;
  const zim::Decimal18& low = a.exponent < b.exponent ? a : b;
  const zim::Decimal18& high = a.exponent < b.exponent ? b : a;
  return int64_t{high.exponent} - low.exponent == 1 && low.digits == kHighest18 && high.digits == kLowest18;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t bytes[15] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  uint32_t exponent_bits = 0;
  uint64_t significand = 0;
  std::memcpy(&exponent_bits, bytes + 1, 4);
  std::memcpy(&significand, bytes + 5, 8);
  const int width = int{bytes[13]} - 20;
  const int decimals = int{bytes[14] % 24} - 3;

  zim::Extended x;
  if (significand != 0) {
    while ((significand >> 63) == 0) significand <<= 1;
    x = zim::Extended{(bytes[0] & 1) != 0, static_cast<int32_t>(exponent_bits), significand};
  }

  const zim::Decimal18 d = zim::ToDecimal18(x);
  if (x.IsZero()) {
    ZIM_FUZZ_CHECK(d == zim::Decimal18{}, "zero gave %llue%d", static_cast<unsigned long long>(d.digits), d.exponent);
  } else {
    ZIM_FUZZ_CHECK(d.digits >= kLowest18 && d.digits <= kHighest18, "digits %llu",
                   static_cast<unsigned long long>(d.digits));
    ZIM_FUZZ_CHECK(d.negative == x.negative, "sign lost");
    if (x.exponent >= -1300 && x.exponent <= 1300) {
      const zim::Decimal18 exact = zim::reference::NearestDecimal18(zim::reference::FromExtended(x));
      ZIM_FUZZ_CHECK(d == exact, "%016llx*2^%d: %llue%d, the nearest is %llue%d",
                     static_cast<unsigned long long>(x.significand), x.exponent,
                     static_cast<unsigned long long>(d.digits), d.exponent,
                     static_cast<unsigned long long>(exact.digits), exact.exponent);
    }
    if (x.exponent >= -zim::kExactDecimalExponent && x.exponent <= zim::kExactDecimalExponent) {
      const zim::Decimal18 approximate = zim::internal::ToDecimal18Approximate(x);
      ZIM_FUZZ_CHECK(Adjacent(d, approximate), "%016llx*2^%d: exact %llue%d, approximate %llue%d",
                     static_cast<unsigned long long>(x.significand), x.exponent,
                     static_cast<unsigned long long>(d.digits), d.exponent,
                     static_cast<unsigned long long>(approximate.digits), approximate.exponent);
    }
  }

  const std::string text = zim::FormatNumber(x, width, decimals);
  const std::string expected = ExpectedText(x.negative, d, width, decimals);
  ZIM_FUZZ_CHECK(text == expected, "%016llx*2^%d (%d, %d): \"%s\", expected \"%s\"",
                 static_cast<unsigned long long>(x.significand), x.exponent, width, decimals, text.c_str(),
                 expected.c_str());
  return 0;
}
