// ToDecimal18 and FormatNumber: the fixed and exponent forms, rounding on
// the decimal digits, values beyond the extended range, and both paths of
// the 18-digit conversion against the exact reference (and printf on x87).
#include "number/decimal_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "number/extended.h"
#include "support/exact_reference.h"
#include "support/long_double.h"
#include "support/number_text.h"

namespace zim {
namespace {

using zim_test::Describe;
using zim_test::kLongDoubleIsX87;
using zim_test::Parsed;
using zim_test::RandomExtended;
using zim_test::ToLongDouble;

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};

TEST(FormatNumberTest, WritesFixedAndExponentForms) {
  const struct {
    const char* word;
    int width;
    int decimals;
    const char* expected;
  } cases[] = {
      {"5.2", 6, 2, "  5.20"},
      {"1234.567", 6, 2, "1234.57"},
      {"0.125", 6, 2, "  0.13"},
      {"0.00186", 2, 4, "0.0019"},
      {"0.00004", 2, 4, "0.0000"},
      {"-0.00001", 2, 4, "-0.0000"},
      {"520", 6, 2, "520.00"},
      {"-520", 6, 2, "-520.00"},
      // Zero has no sign; a negative value that rounds to zero keeps its "-".
      {"0", 6, 2, "  0.00"},
      {"-0", 2, 4, "0.0000"},
      {"0", 0, 0, "0"},
      {"-0.4", 0, 0, "-0"},
      {"-1E-4998", 2, 4, "-0.0000"},
      {"1E-4998", 2, 4, "0.0000"},
      // Half away from zero on the decimal digits.
      {"2.5", 1, 0, "3"},
      {"-2.5", 1, 0, "-3"},
      {"0.5", 0, 0, "1"},
      {"0.4999", 0, 0, "0"},
      {"0.05", 2, 1, "0.1"},
      {"-0.05", 2, 1, "-0.1"},
      {"0.045", 2, 1, "0.0"},
      {"0.005", 2, 1, "0.0"},
      {"0.96", 2, 1, "1.0"},
      // The 18 digits are rounded, not the binary value: 9.995 is held as
      // 9.99499999999999999989..., whose 18 digits are 9.99500000000000000.
      {"9.995", 6, 2, " 10.00"},
      {"999.995", 6, 2, "1000.00"},
      // Places beyond the 18 digits are written as 0.
      {"0.1", 2, 18, "0.100000000000000000"},
      {"0.333333333333333333333", 2, 18, "0.333333333333333333"},
      {"0.6666666666666666666666", 2, 18, "0.666666666666666667"},
      {"333.3333333333333333333", 2, 18, "333.333333333333333000"},
      {"123456789012345678901234567890", 2, 2, "123456789012345679000000000000.00"},
      {"9.99999999999999999E35", 6, 2, "999999999999999999000000000000000000.00"},
      // The 18-digit step itself: exact ties go to the even digit.
      {"1000000000000000005", 0, 0, "1000000000000000000"},
      {"1000000000000000015", 0, 0, "1000000000000000020"},
      {"1000000000000000025", 0, 0, "1000000000000000020"},
      // From 10^36 on, the exponent form.
      {"1E36", 6, 2, " 1.00000000000000000E+0036"},
      {"-1E36", 6, 2, "-1.00000000000000000E+0036"},
      {"9.9999999999999999999E35", 6, 2, " 1.00000000000000000E+0036"},
      {"1.5E300", 0, 0, " 1.50000000000000000E+0300"},
      {"-3.14159265358979323846E100", 6, 4, "-3.14159265358979324E+0100"},
      {"1.18973149535723176502E4932", 6, 2, " 1.18973149535723177E+4932"},
      // Width pads on the left and never cuts.
      {"5.2", 0, 2, "5.20"},
      {"5.2", -3, 2, "5.20"},
      {"5.2", 10, 2, "      5.20"},
      {"1E36", 30, 2, "     1.00000000000000000E+0036"},
      // Decimals are clamped to 0 .. 18.
      {"5.2", 0, -1, "5"},
      {"0.1", 0, 30, "0.100000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(Parsed(c.word), c.width, c.decimals), c.expected)
        << c.word << " " << c.width << " " << c.decimals;
  }
}

// Beyond the 80-bit range only arithmetic leads; the digits then come from
// the approximate path and the exponent takes the digits it needs. The
// expected texts come from a separate high-precision computation of the
// powers of two.
TEST(FormatNumberTest, ValuesBeyondTheExtendedRange) {
  const struct {
    Extended x;
    const char* expected;
  } cases[] = {
      {{false, 40000, kTop}, " 1.58426037257307868E+12041"},
      {{false, 32768, kTop}, " 1.41546103104495479E+9864"},
      {{false, INT32_MAX, kTop}, " 8.80806525841981677E+646456992"},
      {{true, INT32_MAX, kAllOnes}, "-1.76161305168396335E+646456993"},
      {{false, INT32_MIN, kTop}, "  0.00"},
      {{true, INT32_MIN, kTop}, " -0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.x, 6, 2), c.expected) << Describe(c.x);
  }
  EXPECT_EQ(ToDecimal18(Extended{true, INT32_MIN, kTop}), (Decimal18{true, -646456994, 567661552600373134}));
}

// Reads "d.ddddddddddddddddde[+-]x" as written by %.17Le.
Decimal18 FromPrintf(const char* text) {
  Decimal18 d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits = d.digits * 10 + static_cast<uint64_t>(*p - '0');
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

TEST(ToDecimal18Test, MatchesPrintfOnX87) {
  if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 80-bit format";
  RandomExtended random(31337);
  char text[64];
  for (int i = 0; i < 60000; ++i) {
    const Extended x = i % 10 == 0 ? random.Next(-16382, 16383) : random.Next(-200, 200);
    std::snprintf(text, sizeof text, "%.17Le", ToLongDouble(x));
    ASSERT_EQ(ToDecimal18(x), FromPrintf(text)) << Describe(x) << " " << text;
  }
}

TEST(ToDecimal18Test, MatchesExactReference) {
  RandomExtended random(8);
  for (int i = 0; i < 600; ++i) {
    const Extended x = i < 30 ? random.Next(-kExactDecimalExponent, kExactDecimalExponent) : random.Next(-300, 300);
    ASSERT_EQ(ToDecimal18(x), reference::NearestDecimal18(reference::FromExtended(x))) << Describe(x);
  }
  // Where x * 10^t is a 128-bit product over a power of two (from about
  // 2^-36 to 2^62) and across both ends of that span.
  for (int i = 0; i < 3000; ++i) {
    const Extended x = random.Next(-45, 70);
    ASSERT_EQ(ToDecimal18(x), reference::NearestDecimal18(reference::FromExtended(x))) << Describe(x);
  }
  // Exactly representable ties in the 18th digit, both ways, on both paths
  // of the exact conversion (a 19-digit quotient whose last digit is 5, and
  // an 18-digit quotient whose remainder is exactly half the divisor).
  const struct {
    const char* word;
    Decimal18 expected;
  } ties[] = {
      {"1000000000000000005", {false, 18, 100000000000000000}},
      {"1000000000000000015", {false, 18, 100000000000000002}},
      {"123456789012345678.5", {false, 17, 123456789012345678}},
      {"-123456789012345677.5", {true, 17, 123456789012345678}},
      {"0.0006105899810791015625", {false, -4, 610589981079101562}},  // 2561 / 2^22
      {"0.0006110668182373046875", {false, -4, 611066818237304688}},  // 2563 / 2^22
  };
  for (const auto& c : ties) {
    const Extended x = Parsed(c.word);
    EXPECT_EQ(ToDecimal18(x), c.expected) << c.word;
    EXPECT_EQ(reference::NearestDecimal18(reference::FromExtended(x)), c.expected) << c.word;
  }
}

// Exact ties in the 18th digit need a value whose lowest set bit lies near
// 2^0 and which is below about 10^44; far from there, where the approximate
// path is used, there are none, and both paths must agree.
TEST(ToDecimal18Test, ApproximatePathAgreesWithExactPath) {
  RandomExtended random(4242);
  for (int i = 0; i < 3000; ++i) {
    Extended x = random.Next(200, kExactDecimalExponent);
    if (i % 2 == 0) x.exponent = -x.exponent;
    ASSERT_EQ(internal::ToDecimal18Approximate(x), ToDecimal18(x)) << Describe(x);
  }
}

TEST(ToDecimal18Test, ZeroAndPowersOfTen) {
  EXPECT_EQ(ToDecimal18(Extended{}), Decimal18{});
  EXPECT_EQ(ToDecimal18(Extended{true, 12, 0}), Decimal18{});
  EXPECT_EQ(ToDecimal18(ExtendedFromInt(1)), (Decimal18{false, 0, 100000000000000000}));
  EXPECT_EQ(ToDecimal18(ExtendedFromInt(-1000)), (Decimal18{true, 3, 100000000000000000}));
  EXPECT_EQ(ToDecimal18(Parsed("1E-300")), (Decimal18{false, -300, 100000000000000000}));
  EXPECT_EQ(ToDecimal18(Parsed("1E4000")), (Decimal18{false, 4000, 100000000000000000}));
}

}  // namespace
}  // namespace zim
