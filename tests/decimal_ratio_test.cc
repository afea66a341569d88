// Exact quotients of decimals: rounded once to a double (against the host's
// correctly rounded strtod for single decimals, and against the exact
// reference's midpoints for quotients), to the number type, cut to leading
// digits, and compared with decimals.
#include "number/decimal_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "number/to_double.h"
#include "support/exact_reference.h"

namespace zim {
namespace {

// A decimal word's value; beyond the word form's exponents, "1e-5010" and
// the like are made here.
DecimalValue D(const char* word) {
  if (const auto value = ReadDecimalWord(word)) return *value;
  const std::string text = word;
  const std::size_t e = text.find('e');
  DecimalValue value = *ReadDecimalWord(text.substr(0, e));
  value.exponent += std::stoll(text.substr(e + 1));
  return value;
}

reference::Exact ExactOf(const DecimalValue& x) {
  return reference::FromDecimal(x.negative, x.digits.empty() ? "0" : x.digits, x.exponent);
}

// The midpoint between two adjacent positive doubles, exactly.
reference::Exact Midpoint(double a, double b) {
  int ea = 0;
  int eb = 0;
  std::frexp(a, &ea);
  std::frexp(b, &eb);
  const int scale = std::min(ea, eb) - 53;  // both are whole multiples of 2^scale
  const auto ma = static_cast<uint64_t>(std::ldexp(a, -scale));
  const auto mb = static_cast<uint64_t>(std::ldexp(b, -scale));
  reference::Exact mid;
  mid.num = reference::BigUint(ma + mb);
  mid.exp2 = scale - 1;
  return mid;
}

// d is the double nearest to the positive exact x, ties to even.
::testing::AssertionResult IsNearestDouble(double d, const reference::Exact& x) {
  if (!(d > 0) || !std::isfinite(d)) return ::testing::AssertionFailure() << "not a positive double: " << d;
  const double below = std::nextafter(d, 0.0);
  const double above = std::nextafter(d, INFINITY);
  const int low = below > 0 ? reference::CompareMagnitude(x, Midpoint(below, d)) : 1;
  const int high = reference::CompareMagnitude(x, Midpoint(d, above));
  int exponent = 0;
  const bool even = (static_cast<uint64_t>(std::ldexp(std::frexp(d, &exponent), 53)) & 1) == 0;
  if (low > 0 && high < 0) return ::testing::AssertionSuccess();
  if ((low == 0 || high == 0) && even) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d << " is not the nearest double";
}

// Single decimals against strtod: the values whose way through the 64-bit
// number type would round twice (29.1 pF, a tie below 2^53 + 1), the ends of
// the range, subnormals and long words next to midpoints.
TEST(DoubleOfDecimalTest, IsTheCorrectlyRoundedDouble) {
  const char* words[] = {
      "2.91e-11",
      "9007199254740993",        // 2^53 + 1: a tie, to even
      "9007199254740993.00001",  // just above the tie
      "0.1",
      "7220",
      "4.7e-11",
      "1e-7",
      "1.7976931348623157e308",
      "1.7976931348623158e308",  // still rounds to the largest double
      "1.8e308",                 // beyond it
      "2.2250738585072014e-308",
      "2.2250738585072011e-308",  // subnormal
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",  // just above half the smallest subnormal
      "2.4703282292062327e-324",  // just below it
      "1e-400",
      "1e-5010",
      "1e5001",
      "123456789012345678901234567890e-40",
  };
  for (const char* word : words) {
    EXPECT_EQ(DoubleOfDecimal(D(word)), std::strtod(word, nullptr)) << word;
  }
  // Through the number type the first one rounds twice, and lands one
  // double off.
  EXPECT_NE(ToDouble(ExtendedOfDecimal(D("2.91e-11"))), 2.91e-11);

  std::mt19937_64 random(29);
  for (int i = 0; i < 20000; ++i) {
    std::string word = std::to_string(random() % 1000000000000000000) + std::to_string(random() % 1000);
    word += "e" + std::to_string(static_cast<int>(random() % 660) - 340);
    ASSERT_EQ(DoubleOfDecimal(D(word.c_str())), std::strtod(word.c_str(), nullptr)) << word;
  }
  EXPECT_EQ(DoubleOfDecimal(D("-2.5")), -2.5);
  EXPECT_EQ(DoubleOfDecimal(D("0")), 0.0);
}

// One decimal's two roundings as NearestOfDecimal takes them, without big
// integers for up to 19 digits within 27 powers of ten of the units: the
// same as the big integers' (and as the reference's and strtod's) for
// digits of every length, up to 19 nines, at powers of ten on both sides of
// that span, and at ties that the 64-bit quotient carries in its round bit.
TEST(NearestOfDecimalTest, IsTheBigIntegersRoundingOfEveryShortDecimal) {
  std::mt19937_64 random(97);
  std::vector<std::string> words = {
      "9999999999999999999",
      "9999999999999999999e-27",
      "9999999999999999999e27",
      "18446744073709551615",
      "45035996273704965e-1",     // (2^53 + 1) / 2 exactly: a tie at 53 bits, to even
      "45035996273704975e-1",     // (2^53 + 3) / 2: a tie, up to even
      "92233720368547758085e-1",  // 2^63 + 0.5: 20 digits, through the big integers
      "1e-27",
      "1e-28",
      "1e27",
      "1e28",
      "2.91e-11",
      "1e-7",
      "1234.5",
      "0.1",
  };
  for (int i = 0; i < 30000; ++i) {
    const int length = static_cast<int>(random() % 19) + 1;
    std::string digits = std::to_string(random() % 9 + 1);
    while (static_cast<int>(digits.size()) < length) digits += static_cast<char>('0' + random() % 10);
    words.push_back(digits + "e" + std::to_string(static_cast<int>(random() % 61) - 30));
  }
  for (const std::string& word : words) {
    const DecimalValue x = D(word.c_str());
    const DecimalRatio::Nearest got = NearestOfDecimal(x);
    const DecimalRatio::Nearest want = DecimalRatio(x).ToNearest();
    ASSERT_EQ(got.extended, want.extended) << word;
    ASSERT_EQ(got.value, want.value) << word;
    ASSERT_EQ(got.extended, reference::NearestExtended(ExactOf(x))) << word;
    ASSERT_EQ(got.value, std::strtod(word.c_str(), nullptr)) << word;
    ASSERT_EQ(ExtendedOfDecimal(x), want.extended) << word;
    ASSERT_EQ(DoubleOfDecimal(x), want.value) << word;
  }
  EXPECT_EQ(NearestOfDecimal(D("45035996273704965e-1")).value, 4503599627370496.0);
  EXPECT_EQ(NearestOfDecimal(D("45035996273704975e-1")).value, 4503599627370498.0);
  EXPECT_EQ(NearestOfDecimal(D("-2.5")).value, -2.5);
  EXPECT_EQ(NearestOfDecimal(D("0")).value, 0.0);
  EXPECT_TRUE(NearestOfDecimal(D("0")).extended.IsZero());
}

// Quotients of a few short decimals, as the parts of a design are made, to
// the nearest double and the nearest 64-bit value.
TEST(DecimalRatioTest, QuotientsRoundOnceToTheNearest) {
  std::mt19937_64 random(53);
  auto word = [&random]() {
    return std::to_string(random() % 100000 + 1) + "e" + std::to_string(static_cast<int>(random() % 30) - 15);
  };
  for (int i = 0; i < 20000; ++i) {
    const DecimalValue a = D(word().c_str());
    const DecimalValue b = D(word().c_str());
    const DecimalValue c = D(word().c_str());
    const DecimalRatio ratio({a}, {b, c});
    const reference::Exact exact = reference::Quotient(ExactOf(a), reference::Product(ExactOf(b), ExactOf(c)));
    ASSERT_TRUE(IsNearestDouble(ratio.ToDouble(), exact));
    ASSERT_EQ(ratio.ToExtended(), reference::NearestExtended(exact));
  }
  // The part that 52 kHz needs with 10 nF on a NAND oscillator: 1 kOhm, exactly.
  EXPECT_EQ(DecimalRatio({D("0.52")}, {D("52000"), D("1e-8")}).ToDouble(), 1000.0);
  EXPECT_EQ(DecimalRatio({D("0.722")}, {D("1000"), D("1e-7")}).ToDouble(), 7220.0);
  EXPECT_EQ(DecimalRatio({D("1")}, {D("3")}).Scaled(1).ToDouble(), 10.0 / 3);
  EXPECT_EQ(DecimalRatio({D("-1")}, {D("4")}).ToDouble(), -0.25);
  EXPECT_TRUE(DecimalRatio({D("0")}, {D("4")}).IsZero());
}

TEST(DecimalRatioTest, LeadingDigitsAreCutAndSayWhetherTheyAreAll) {
  struct Case {
    DecimalRatio x;
    uint64_t digits;
    int64_t exponent;
    bool exact;
  };
  const Case cases[] = {
      {DecimalRatio({D("0.52")}, {D("52000"), D("1e-8")}), 100000000000000000, 3, true},
      {DecimalRatio({D("1")}, {D("3")}), 333333333333333333, -1, false},
      {DecimalRatio({D("2")}, {D("3")}), 666666666666666666, -1, false},  // cut, not rounded
      {DecimalRatio({D("999999999999999999")}, {}), 999999999999999999, 17, true},
      {DecimalRatio({D("9999999999999999995")}, {}), 999999999999999999, 18, false},
      {DecimalRatio({D("1e-5010")}, {}), 100000000000000000, -5010, true},
      {DecimalRatio({D("1")}, {D("7e300")}), 142857142857142857, -301, false},
  };
  for (const Case& c : cases) {
    const DecimalRatio::Leading leading = c.x.LeadingDigits();
    EXPECT_EQ(leading.digits, c.digits) << c.digits;
    EXPECT_EQ(leading.exponent, c.exponent) << c.digits;
    EXPECT_EQ(leading.exact, c.exact) << c.digits;
  }
}

TEST(DecimalRatioTest, ComparesWithDecimalsExactly) {
  const DecimalRatio thousand({D("0.52")}, {D("52000"), D("1e-8")});
  EXPECT_EQ(thousand.Compare(D("1000")), 0);
  EXPECT_EQ(thousand.Compare(D("1e3")), 0);
  EXPECT_EQ(thousand.Compare(D("999.99999999999999999999")), 1);
  EXPECT_EQ(thousand.Compare(D("1000.0000000000000000001")), -1);
  EXPECT_EQ(thousand.Compare(D("-1000")), 1);
  EXPECT_EQ(thousand.Compare(D("0")), 1);
  const DecimalRatio third({D("1")}, {D("3")});
  EXPECT_EQ(third.Compare(D("0.333333333333333333333333")), 1);
  EXPECT_EQ(third.Compare(D("0.333333333333333333333334")), -1);
  EXPECT_EQ(DecimalRatio({D("-1")}, {D("3")}).Compare(D("-0.3")), -1);
  EXPECT_EQ(DecimalRatio().Compare(D("0")), 0);
  EXPECT_EQ(DecimalRatio().Compare(D("-1")), 1);
}

// Products of random decimals, decades apart, against the exact reference
// (the known sums and products are in decimal_arithmetic_test.cc).
TEST(DecimalArithmeticTest, ProductsAgreeWithTheReference) {
  std::mt19937_64 random(71);
  for (int i = 0; i < 2000; ++i) {
    const DecimalValue a = D(
        (std::to_string(random() % 100000000000) + "e" + std::to_string(static_cast<int>(random() % 40) - 20)).c_str());
    const DecimalValue b =
        D((std::to_string(random() % 1000000) + "e" + std::to_string(static_cast<int>(random() % 40) - 20)).c_str());
    ASSERT_EQ(reference::CompareMagnitude(ExactOf(DecimalProduct(a, b)), reference::Product(ExactOf(a), ExactOf(b))),
              0);
  }
}

}  // namespace
}  // namespace zim
