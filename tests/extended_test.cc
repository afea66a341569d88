#include "number/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/exact_reference.h"
#include "support/long_double.h"

namespace zim {
namespace {

using testing::FromLongDouble;
using testing::kLongDoubleIsX87;
using testing::RandomExtended;
using testing::ToLongDouble;

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};

std::string Describe(const Extended& x) {
  char text[80];
  std::snprintf(text, sizeof text, "{%s, %d, 0x%016llx}", x.negative ? "-" : "+", x.exponent,
                static_cast<unsigned long long>(x.significand));
  return text;
}

// The exact decimal word's nearest value by the reference.
Extended ReferenceValue(std::string_view word) {
  // Splits [sign]digits[.digits][e[sign]digits] without validating.
  bool negative = false;
  size_t i = 0;
  if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
  std::string digits;
  int64_t exp10 = 0;
  for (; i < word.size() && word[i] != 'e' && word[i] != 'E'; ++i) {
    if (word[i] == '.') {
      exp10 = 0;
      for (size_t j = i + 1; j < word.size() && word[j] != 'e' && word[j] != 'E'; ++j) --exp10;
    } else {
      digits.push_back(word[i]);
    }
  }
  if (i < word.size()) exp10 += std::stoll(std::string(word.substr(i + 1)));
  if (digits.empty()) digits = "0";
  return reference::NearestExtended(reference::FromDecimal(negative, digits, exp10));
}

Extended Parsed(std::string_view word) {
  const std::optional<Extended> x = ParseNumberWord(word);
  EXPECT_TRUE(x.has_value()) << word;
  return x.value_or(Extended{});
}

// ---------------------------------------------------------------------------
// Integers, products and quotients.

TEST(ExtendedFromIntTest, ConvertsExactly) {
  const struct {
    int64_t value;
    Extended expected;
  } cases[] = {
      {0, {}},
      {1, {false, 0, kTop}},
      {-1, {true, 0, kTop}},
      {3, {false, 1, 0xC000000000000000}},
      {1000, {false, 9, 0xFA00000000000000}},
      {INT64_MAX, {false, 62, 0xFFFFFFFFFFFFFFFE}},
      {INT64_MIN, {true, 63, kTop}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtendedFromInt(c.value), c.expected) << c.value;
  }
}

TEST(MultiplyDivideTest, KnownResults) {
  const Extended one = ExtendedFromInt(1);
  const Extended three = ExtendedFromInt(3);
  const Extended ten = ExtendedFromInt(10);
  const Extended minus_five = ExtendedFromInt(-5);
  const Extended negative_zero{true, 77, 0};
  const Extended one_and_ulp{false, 0, kTop | 1};  // 1 + 2^-63
  const Extended one_and_half{false, 0, 0xC000000000000000};
  const struct {
    const char* what;
    Extended result;
    Extended expected;
  } cases[] = {
      {"3 * -5", Multiply(three, minus_five), ExtendedFromInt(-15)},
      {"-5 * -5", Multiply(minus_five, minus_five), ExtendedFromInt(25)},
      {"0 * -5 is plain zero", Multiply(negative_zero, minus_five), Extended{}},
      {"-5 * 0", Multiply(minus_five, Extended{}), Extended{}},
      {"0 / 3", Divide(negative_zero, three), Extended{}},
      {"zero divisor gives zero", Divide(three, Extended{}), Extended{}},
      {"-15 / 3", Divide(ExtendedFromInt(-15), three), minus_five},
      {"1 / 3 rounds up", Divide(one, three), {false, -2, 0xAAAAAAAAAAAAAAAB}},
      {"1 / 10 rounds up", Divide(one, ten), {false, -4, 0xCCCCCCCCCCCCCCCD}},
      {"-1 / 3", Divide(one, Multiply(three, ExtendedFromInt(-1))), {true, -2, 0xAAAAAAAAAAAAAAAB}},
      {"2 / 3", Divide(ExtendedFromInt(2), three), {false, -1, 0xAAAAAAAAAAAAAAAB}},
      // (1 + 2^-63) * 1.5 = 1.5 + 2^-63 + 2^-64: a tie, to the even ...02.
      {"tie rounds up to even", Multiply(one_and_ulp, one_and_half), {false, 0, 0xC000000000000002}},
      // (1 + 3 * 2^-63) * 1.5 = 1.5 + 4 * 2^-63 + 2^-64: a tie, to the even ...04.
      {"tie rounds down to even", Multiply({false, 0, kTop | 3}, one_and_half), {false, 0, 0xC000000000000004}},
      // (1 + 2^-63) * (2 - 2^-62) = 2 - 2^-125: rounds up to 2, a carry.
      {"carry into the exponent", Multiply(one_and_ulp, {false, 0, 0xFFFFFFFFFFFFFFFE}), {false, 1, kTop}},
      {"largest significands", Multiply({false, 5, kAllOnes}, {true, -9, kAllOnes}), {true, -3, 0xFFFFFFFFFFFFFFFE}},
      {"quotient below one", Divide({false, 0, kTop}, {false, 0, kAllOnes}), {false, -1, kTop | 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.what << ": " << Describe(c.result);
  }
}

TEST(MultiplyDivideTest, ExponentsBeyondInt32AreClamped) {
  const Extended huge{false, INT32_MAX - 5, kTop};
  const Extended tiny{true, INT32_MIN + 5, kTop};
  EXPECT_EQ(Multiply(huge, huge), (Extended{false, INT32_MAX, kTop}));
  EXPECT_EQ(Multiply(tiny, tiny), (Extended{false, INT32_MIN, kTop}));
  EXPECT_EQ(Divide(huge, tiny), (Extended{true, INT32_MAX, kTop}));
  EXPECT_EQ(Divide(tiny, huge), (Extended{true, INT32_MIN, kTop}));
  // Just inside the range nothing is clamped.
  EXPECT_EQ(Multiply(huge, Extended{false, 5, kTop}), (Extended{false, INT32_MAX, kTop}));
  EXPECT_EQ(Multiply(huge, Extended{false, 4, kTop}), (Extended{false, INT32_MAX - 1, kTop}));
}

// Both operations on many operands against exact products and quotients.
TEST(MultiplyDivideTest, MatchExactReference) {
  RandomExtended random(20240611);
  for (int i = 0; i < 40000; ++i) {
    const Extended a = random.Next(-20000, 20000);
    const Extended b = random.Next(-20000, 20000);
    const Extended product = Multiply(a, b);
    const Extended quotient = Divide(a, b);
    const reference::Exact ea = reference::FromExtended(a), eb = reference::FromExtended(b);
    ASSERT_EQ(product, reference::NearestExtended(reference::Product(ea, eb))) << Describe(a) << " * " << Describe(b);
    ASSERT_EQ(quotient, reference::NearestExtended(reference::Quotient(ea, eb))) << Describe(a) << " / " << Describe(b);
  }
}

TEST(MultiplyDivideTest, MatchX87LongDouble) {
  if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 80-bit format";
  RandomExtended random(77);
  for (int i = 0; i < 1000000; ++i) {
    const Extended a = random.Next(-8000, 8000);
    const Extended b = random.Next(-8000, 8000);
    const long double la = ToLongDouble(a), lb = ToLongDouble(b);
    ASSERT_EQ(Multiply(a, b), FromLongDouble(la * lb)) << Describe(a) << " * " << Describe(b);
    ASSERT_EQ(Divide(a, b), FromLongDouble(la / lb)) << Describe(a) << " / " << Describe(b);
  }
}

// The long division under the decimal conversions, on limbs that make the
// rare corrections of a quotient digit (down by the third digit, and adding
// the divisor back) come up often: 0, 1, and values next to 2^31 and 2^32.
TEST(DivideLimbsTest, QuotientTimesDivisorPlusRemainderIsTheDividend) {
  RandomExtended random(161);
  const uint32_t patterns[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
  const auto limbs = [&random, &patterns](size_t n) {
    internal::Limbs v(n);
    for (uint32_t& limb : v) {
      limb = random.Below(3) == 0 ? static_cast<uint32_t>(random.Bits()) : patterns[random.Below(std::size(patterns))];
    }
    while (!v.empty() && v.back() == 0) v.pop_back();
    return v;
  };
  internal::Limbs quotient, remainder;
  for (int i = 0; i < 100000; ++i) {
    const internal::Limbs v = limbs(1 + random.Below(4));
    const internal::Limbs u = limbs(random.Below(8));
    if (v.empty()) continue;
    internal::DivideLimbs(u, v, quotient, remainder);
    using reference::BigUint;
    const BigUint bu = BigUint::FromLimbs(u), bv = BigUint::FromLimbs(v);
    const BigUint bq = BigUint::FromLimbs(quotient), br = BigUint::FromLimbs(remainder);
    ASSERT_LT(Compare(br, bv), 0) << bu.ToDecimal() << " / " << bv.ToDecimal();
    ASSERT_EQ(Compare(bq * bv + br, bu), 0) << bu.ToDecimal() << " / " << bv.ToDecimal();
    // No zero limb on top.
    ASSERT_TRUE(quotient.empty() || quotient.back() != 0);
    ASSERT_TRUE(remainder.empty() || remainder.back() != 0);
  }
}

// ---------------------------------------------------------------------------
// Number words.

TEST(ParseNumberWordTest, AcceptsTheNumberForm) {
  const struct {
    const char* word;
    Extended expected;
  } cases[] = {
      {"12", ExtendedFromInt(12)},
      {"+12", ExtendedFromInt(12)},
      {"-12", ExtendedFromInt(-12)},
      {"007", ExtendedFromInt(7)},
      {"-0.5e1", ExtendedFromInt(-5)},
      {"1e3", ExtendedFromInt(1000)},
      {"1E+3", ExtendedFromInt(1000)},
      {"25E-1", {false, 1, 0xA000000000000000}},
      {"1.", ExtendedFromInt(1)},
      {".5", {false, -1, kTop}},
      {"-.25", {true, -2, kTop}},
      {"1.e2", ExtendedFromInt(100)},
      {".5E1", {false, 2, 0xA000000000000000}},
      {"000123.4500", ReferenceValue("123.45")},
      {"1E0000000000000000000000000000000000000000000000000000000000000003", ExtendedFromInt(1000)},
      {"1E-0004998", ReferenceValue("1E-4998")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumberWord(c.word), c.expected) << c.word;
  }
}

TEST(ParseNumberWordTest, ZeroInEveryFormIsPlainZero) {
  for (const char* word : {"0", "-0", "+0", "0.000", "-0.0e-7", ".", "-.", "+.", "+.e5", ".E-5", "0E4998", "-0E-4998",
                           "00000000000000000000000000000000000000"}) {
    EXPECT_EQ(ParseNumberWord(word), Extended{}) << word;
  }
}

TEST(ParseNumberWordTest, RejectsWordsOutsideTheForm) {
  for (const char* word : {"",
                           "+",
                           "-",
                           "1,5",
                           "12abc",
                           "1E",
                           "E5",
                           "e5",
                           "1E+",
                           "1E-",
                           "+E1",
                           ".E",
                           "1.2.3",
                           "1e5.5",
                           "1e5e5",
                           "--1",
                           "+-1",
                           "1-",
                           "1+",
                           " 1",
                           "1 ",
                           "$10",
                           "1E$10",
                           "1E$A",
                           "0x10",
                           "1d5",
                           "1e4999",
                           "1E-4999",
                           "0E4999",
                           "1E+05000",
                           "1E99999999999999999999999",
                           "inf",
                           "nan",
                           "1\t",
                           "1_000",
                           "\xB1"}) {
    EXPECT_EQ(ParseNumberWord(word), std::nullopt) << word;
  }
}

TEST(ParseNumberWordTest, RangeEndsAtTheLargestExtendedValue) {
  const Extended largest{false, kExtendedMaxExponent, kAllOnes};
  // The largest value is 1.18973149535723176502126...E4932; the midpoint to
  // the next power of two, 2^16384, is 1.18973149535723176505351...E4932.
  EXPECT_EQ(ParseNumberWord("1E4932"), ReferenceValue("1E4932"));
  EXPECT_EQ(ParseNumberWord("-1E4932"), ReferenceValue("-1E4932"));
  EXPECT_EQ(ParseNumberWord("0.00001E4937"), ReferenceValue("1E4932"));
  EXPECT_EQ(ParseNumberWord("1.18973149535723176502E4932"), largest);
  EXPECT_EQ(ParseNumberWord("1.189731495357231765053E4932"), largest);
  for (const char* word : {"1.189731495357231765054E4932", "1.19E4932", "-1.19E4932", "1.2E4932", "1E4933",
                           "100000E4928", "1E4998", "-1E4998"}) {
    EXPECT_EQ(ParseNumberWord(word), std::nullopt) << word;
  }
}

TEST(ParseNumberWordTest, TinyValuesKeepAllSixtyFourBits) {
  // Far below the extended format's smallest magnitudes (about 3.6E-4951),
  // still normalised and correctly rounded.
  for (const char* word :
       {"1E-4998", "-9.87654321987654321E-4998", "0.000000000000000000000000000000000000000000000000001234567E-4998"}) {
    const Extended x = Parsed(word);
    EXPECT_LT(x.exponent, -16445) << word;
    EXPECT_EQ(x, ReferenceValue(word)) << word;
  }
}

// Words that lie exactly on the midpoint between two neighbouring 64-bit
// values go to the even one; a digit more either way decides.
TEST(ParseNumberWordTest, MidpointsRoundToEven) {
  RandomExtended random(5);
  for (int i = 0; i < 400; ++i) {
    // The midpoint (2s + 1) * 2^(e - 64) with s the significand, written out
    // exactly: an integer for e >= 64, otherwise digits * 10^-(64 - e).
    const uint64_t s = random.Significand();
    const int32_t e = static_cast<int32_t>(random.Below(110)) + 10;  // 10 .. 119
    const reference::BigUint odd = reference::BigUint(s).ShiftedLeft(1) + reference::BigUint(1);
    std::string word;
    if (e >= 64) {
      word = odd.ShiftedLeft(e - 64).ToDecimal();
    } else {
      std::string digits = (odd * reference::BigUint::Power(5, 64 - e)).ToDecimal();
      word = digits + "E-" + std::to_string(64 - e);
    }
    const Extended below{false, e, s};
    const Extended above = s == kAllOnes ? Extended{false, e + 1, kTop} : Extended{false, e, s + 1};
    const Extended even = (s & 1) == 0 ? below : above;
    ASSERT_EQ(Parsed(word), even) << word;
    // A little more, or a little less, than the midpoint.
    const size_t exponent_at = std::min(word.find('E'), word.size());
    const std::string mantissa = word.substr(0, exponent_at), exponent = word.substr(exponent_at);
    const std::string more = mantissa + ".000001" + exponent;
    const std::string less =
        (reference::BigUint::FromDecimal(mantissa) - reference::BigUint(1)).ToDecimal() + ".999999" + exponent;
    ASSERT_EQ(Parsed(more), above) << more;
    ASSERT_EQ(Parsed(less), below) << less;
  }
}

TEST(ParseNumberWordTest, MatchesExactReference) {
  RandomExtended random(99);
  for (int i = 0; i < 1500; ++i) {
    std::string word = random.Below(2) == 0 ? "-" : "";
    const int whole = static_cast<int>(random.Below(22));
    const int fraction = static_cast<int>(random.Below(22));
    for (int j = 0; j < whole; ++j) word.push_back(static_cast<char>('0' + random.Below(10)));
    word += ".";
    for (int j = 0; j < fraction; ++j) word.push_back(static_cast<char>('0' + random.Below(10)));
    const int range = i < 100 ? 4930 : 300;
    word.push_back('E');
    word += std::to_string(static_cast<int>(random.Below(2 * range + 1)) - range);
    ASSERT_EQ(ParseNumberWord(word), ReferenceValue(word)) << word;
  }
}

TEST(ParseNumberWordTest, MatchesStrtoldOnX87) {
  if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 80-bit format";
  RandomExtended random(1234);
  for (int i = 0; i < 30000; ++i) {
    std::string word;
    const uint64_t sign = random.Below(3);
    if (sign == 1) word.push_back('-');
    if (sign == 2) word.push_back('+');
    const int whole = static_cast<int>(random.Below(21));
    const int fraction = static_cast<int>(random.Below(21));
    for (int j = 0; j < whole; ++j) word.push_back(static_cast<char>('0' + random.Below(10)));
    if (fraction > 0 || whole == 0 || random.Below(2) == 0) word += ".";
    for (int j = 0; j < fraction; ++j) word.push_back(static_cast<char>('0' + random.Below(10)));
    if (i % 4 != 0) {
      // Keeps the magnitude within the normal range of the format.
      const int range = i % 4 == 1 ? 4900 : 40;
      word += random.Below(2) == 0 ? "e" : "E";
      word += std::to_string(static_cast<int>(random.Below(2 * range + 1)) - range);
    }
    errno = 0;
    const long double expected = std::strtold(word.c_str(), nullptr);
    ASSERT_EQ(errno, 0) << word;
    ASSERT_EQ(ParseNumberWord(word), FromLongDouble(expected)) << word;
  }
}

TEST(ParseNumberWordTest, CalculatorConstantsAreTheNearestValues) {
  for (const char* word : {"0.000001", "0.52", "0.44", "0.48", "0.722", "0.693"}) {
    const Extended x = Parsed(word);
    EXPECT_EQ(x, ReferenceValue(word)) << word;
    if (kLongDoubleIsX87) {
      EXPECT_EQ(x, FromLongDouble(std::strtold(word, nullptr))) << word;
    }
  }
  // One of them spelled out: 0.52 = 0x851EB851EB851EB851EB... * 2^-64.
  EXPECT_EQ(Parsed("0.52"), (Extended{false, -1, 0x851EB851EB851EB8}));
}

// ---------------------------------------------------------------------------
// Number output.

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
