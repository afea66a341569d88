// The printf conversions written without the C library: against the C
// library's own snprintf over many doubles (exact ties, carries into a new
// power of ten, subnormals, the ends of the range), and a few cases spelled
// out, so that a fault shows even where the library's printf is at fault.
#include "number/printed_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/long_double.h"

namespace zim {
namespace {

// Gives the C library's text for one conversion, the reference that the comparison test below
// measures against. The longest text asked for is -DBL_MAX with "%.4f": a sign, 309 digits, the
// point and 4 places, 315 characters, so nothing is cut off in the 1600 bytes. A format with far
// more places would need that checked again.
std::string Printed(const char* format, double x) {
  char text[1600];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// The list is built on the first call and then shared, so each conversion is tried on the same
// values. The seed is a constant; changing it changes which doubles are covered.
const std::vector<double>& Samples() {
  static const std::vector<double> samples = [] {
    std::vector<double> v;
    zim_test::RandomExtended random(4242);
    for (int i = 0; i < 3000; ++i) {
      // Reading 64 bits as a double reaches very large, very small and subnormal values that
      // arithmetic on ordinary numbers would seldom give. memcpy does this without breaking the
      // aliasing rules.
      const uint64_t bits = random.Bits();
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      // Patterns with an all-ones exponent are infinities or NaNs. They are left out here, as C
      // libraries may print a NaN with a sign; the spelled-out cases below cover them.
      if (std::isfinite(x)) v.push_back(x);
    }
    // Values near the program's own: percents, ratios, scaled parts.
    for (int i = 0; i < 3000; ++i) {
      // The cast to a signed type must come before the subtraction, or small draws would wrap
      // round to huge unsigned values. A draw of 1234567 with exponent 4 gives 234567 / 10^4 =
      // 23.4567.
      v.push_back(static_cast<double>(static_cast<int64_t>(random.Below(2000000)) - 1000000) /
                  std::pow(10.0, static_cast<double>(random.Below(9))));
      // The shift leaves at most 53 bits, the precision of a double, so the cast is exact and
      // ldexp only moves the exponent.
      v.push_back(
          std::ldexp(static_cast<double>(random.Significand() >> 11), static_cast<int>(random.Below(140)) - 110));
    }
    // Exact ties at every place kept below: k / 2^n with few bits.
    for (int n = 1; n <= 12; ++n) {
      // Only odd k are needed, since an even k repeats a value of a smaller n. For example k = 1,
      // n = 3 gives 0.125, a tie at two places.
      for (int k = 1; k < 64; k += 2) v.push_back(std::ldexp(static_cast<double>(k), -n));
    }
    const double specials[] = {
        0.0,   -0.0,   0.5,    1.5,      2.5,      -2.5,     0.125,
        0.375, 9.9995, 99.995, 999.9995, 9999.5,   0.99995,  -0.99995,
        1e-5,  1e-4,   123456, 1234567,  999999.5, 9999995., 1e15,
        1e16,  1e22,   1e23,   DBL_MAX,  -DBL_MAX, DBL_MIN,  std::numeric_limits<double>::denorm_min()};
    v.insert(v.end(), std::begin(specials), std::end(specials));
    return v;
  }();
  return samples;
}

TEST(PrintedTextTest, MatchesTheCLibraryOverManyDoubles) {
  struct Conversion {
    const char* format;
    // A plain function pointer is enough because the lambdas below capture nothing.
    std::string (*text)(double);
  };
  // Each format must stand beside the call with the same precision. C treats a "%g" precision of 0
  // as 1, so the "%.0g" and "%.1g" rows must give equal texts.
  const Conversion conversions[] = {
      {"%.0f", [](double x) { return FixedText(x, 0); }},      {"%.2f", [](double x) { return FixedText(x, 2); }},
      {"%.3f", [](double x) { return FixedText(x, 3); }},      {"%.4f", [](double x) { return FixedText(x, 4); }},
      {"%.0e", [](double x) { return ExponentText(x, 0); }},   {"%.3e", [](double x) { return ExponentText(x, 3); }},
      {"%.16e", [](double x) { return ExponentText(x, 16); }}, {"%g", [](double x) { return GeneralText(x, 6); }},
      {"%.1g", [](double x) { return GeneralText(x, 1); }},    {"%.0g", [](double x) { return GeneralText(x, 0); }},
      {"%.17g", [](double x) { return GeneralText(x, 17); }},
  };
  for (const Conversion& conversion : conversions) {
    // Counted for each conversion separately, so that one with many mismatches doesn't use up the
    // reports of the next.
    int failures = 0;
    for (const double x : Samples()) {
      const std::string expected = Printed(conversion.format, x);
      const std::string got = conversion.text(x);
      // The count rises only on a mismatch, because && stops at equal texts. After five reports
      // the rest are silent, but the test has failed by then.
      if (got != expected && ++failures <= 5) {
        // "%a" shows the exact binary value, which a decimal text might round away.
        ADD_FAILURE() << conversion.format << " of " << Printed("%a", x) << ": \"" << got << "\", the C library \""
                      << expected << "\"";
      }
    }
  }
}

TEST(PrintedTextTest, RoundsTiesToEvenAndCarriesIntoTheNextPower) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // Rounding can change the length or the exponent: 999.96 with 3 places is 9.9996e+02, which
  // becomes 10.000 and so 1.000e+03. GeneralText must choose its form after rounding: 999999.5 to
  // six digits becomes 1000000, whose exponent 6 is no longer below the precision, hence 1e+06.
  const Case cases[] = {
      {FixedText(0.125, 2), "0.12"},  // a tie, to the even digit
      {FixedText(0.375, 2), "0.38"},  // a tie, up to the even digit
      {FixedText(2.5, 0), "2"},
      {FixedText(3.5, 0), "4"},
      {FixedText(0.5, 0), "0"},
      {FixedText(-0.0004, 3), "-0.000"},  // the sign kept
      {FixedText(-0.0, 2), "-0.00"},
      {FixedText(9.9996, 3), "10.000"},
      {FixedText(1e-320, 2), "0.00"},
      {FixedText(0.1, 20), "0.10000000000000000555"},  // the exact value
      {ExponentText(999.96, 3), "1.000e+03"},
      {ExponentText(0.0, 3), "0.000e+00"},
      {ExponentText(-1.5e-300, 1), "-1.5e-300"},
      {ExponentText(5e-324, 2), "4.94e-324"},
      {GeneralText(60, 6), "60"},
      {GeneralText(2.5, 6), "2.5"},
      {GeneralText(0.0001, 6), "0.0001"},
      {GeneralText(0.00001, 6), "1e-05"},
      {GeneralText(123456, 6), "123456"},
      {GeneralText(1234567, 6), "1.23457e+06"},
      {GeneralText(999999.5, 6), "1e+06"},
      {GeneralText(-0.0, 6), "-0"},
      {GeneralText(0.52, 6), "0.52"},
      {FixedText(std::numeric_limits<double>::infinity(), 2), "inf"},
      {GeneralText(-std::numeric_limits<double>::infinity(), 6), "-inf"},
      {ExponentText(std::numeric_limits<double>::quiet_NaN(), 3), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(PrintedTextTest, PadsIntegers) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // The width is a minimum that counts the sign: -1 in width 3 gets one zero, and 1234 stays
  // whole. INT64_MIN is here because its magnitude doesn't fit in int64_t, so simply negating it
  // would overflow.
  const Case cases[] = {
      {ZeroPaddedDecimal(7, 3), "007"},
      {ZeroPaddedDecimal(200, 3), "200"},
      {ZeroPaddedDecimal(1234, 3), "1234"},
      {ZeroPaddedDecimal(-1, 3), "-01"},
      {ZeroPaddedDecimal(0, 1), "0"},
      {ZeroPaddedDecimal(INT64_MIN, 1), "-9223372036854775808"},
      {ZeroPaddedHex(0x1b, 2, false), "1b"},
      {ZeroPaddedHex(0x7, 4, false), "0007"},
      {ZeroPaddedHex(0xBEEF, 4, true), "BEEF"},
      {ZeroPaddedHex(0, 4, true), "0000"},
      {ZeroPaddedHex(0x12345, 4, true), "12345"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
}  // namespace zim
