// ParseNumberWord: the accepted form, zeros, rejected words, the range
// limits, tiny values, exact midpoints, and agreement with the exact
// reference (and with strtold where long double is the x87 format).
#include "number/decimal_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "number/extended.h"
#include "support/exact_reference.h"
#include "support/long_double.h"
#include "support/number_text.h"

namespace zim {
namespace {

using zim_test::FromLongDouble;
using zim_test::kLongDoubleIsX87;
using zim_test::Parsed;
using zim_test::RandomExtended;

// The top bit alone is the significand of a power of two. Extended{sign, e, s} stands for s * 2^(e
// - 63), so 0.5 is {false, -1, kTop}, and a normalised significand has this bit set.
constexpr uint64_t kTop = uint64_t{1} << 63;
// The largest significand; one more carries into the next power of two.
constexpr uint64_t kAllOnes = ~uint64_t{0};

// The exact decimal word's nearest value by the reference.
Extended ReferenceValue(std::string_view word) {
  // Splits [sign]digits[.digits][e[sign]digits] without validating.
  bool negative = false;
  size_t i = 0;
  // The increment steps over either sign, while the comparison is true for a minus only.
  if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
  std::string digits;
  int64_t exp10 = 0;
  for (; i < word.size() && word[i] != 'e' && word[i] != 'E'; ++i) {
    if (word[i] == '.') {
      // Each digit after the point lowers the exponent by one, while the digits themselves are
      // gathered without the point: 123.45 becomes 12345 with exponent -2.
      exp10 = 0;
      for (size_t j = i + 1; j < word.size() && word[j] != 'e' && word[j] != 'E'; ++j) --exp10;
    } else {
      digits.push_back(word[i]);
    }
  }
  // The written exponent is added to the one from the point, so 1.5E3 is 15 with exponent -1 + 3 =
  // 2.
  if (i < word.size()) exp10 += std::stoll(std::string(word.substr(i + 1)));
  // A word such as "." has no digits at all and counts as zero.
  if (digits.empty()) digits = "0";
  return reference::NearestExtended(reference::FromDecimal(negative, digits, exp10));
}

TEST(ParseNumberWordTest, AcceptsTheNumberForm) {
  // Leading zeros do not count towards the exponent's limit, however many there are. In the
  // spelled-out values 0xA000000000000000 is 1.25 * 2^63, so exponent 1 makes 2.5 and exponent 2
  // makes 5.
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
  // The sign of a zero is dropped and a point without digits is enough to make one. An exponent
  // changes nothing but must still be in range.
  for (const char* word : {"0", "-0", "+0", "0.000", "-0.0e-7", ".", "-.", "+.", "+.e5", ".E-5", "0E4998", "-0E-4998",
                           "00000000000000000000000000000000000000"}) {
    EXPECT_EQ(ParseNumberWord(word), Extended{}) << word;
  }
}

TEST(ParseNumberWordTest, RejectsWordsOutsideTheForm) {
  // The limit of 4998 applies to the exponent as written, even for a zero: 0E4999 is refused where
  // 0E4998 is accepted. Blanks around the number are refused too, so a caller has to cut the word
  // out first.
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
  // All 64 bits set at the top exponent: 2^16384 - 2^16320.
  const Extended largest{false, kExtendedMaxExponent, kAllOnes};
  // The largest value is 1.18973149535723176502126...E4932; the midpoint to
  // the next power of two, 2^16384, is 1.18973149535723176505351...E4932.
  EXPECT_EQ(ParseNumberWord("1E4932"), ReferenceValue("1E4932"));
  EXPECT_EQ(ParseNumberWord("-1E4932"), ReferenceValue("-1E4932"));
  // The value decides and not the exponent as written: 4937 is fine here because the leading zeros
  // bring the number down to 1E4932. In the same way 100000E4928 below is refused, being 1E4933.
  EXPECT_EQ(ParseNumberWord("0.00001E4937"), ReferenceValue("1E4932"));
  EXPECT_EQ(ParseNumberWord("1.18973149535723176502E4932"), largest);
  // Above the largest value but still under the midpoint, so it rounds down to it. The next digit
  // up, ...054, lies past the midpoint and would round to 2^16384, which is out of range.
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
    // 2^-16445 is the smallest magnitude of the 80-bit format, and 1E-4998 is near 2^-16603. A
    // result flushed to zero or stripped of low bits would differ from the reference below.
    EXPECT_LT(x.exponent, -16445) << word;
    EXPECT_EQ(x, ReferenceValue(word)) << word;
  }
}

// Words that lie exactly on the midpoint between two neighbouring 64-bit
// values go to the even one; a digit more either way decides.
TEST(ParseNumberWordTest, MidpointsRoundToEven) {
  // A fixed seed gives the same words on each run, so a failure can be repeated.
  RandomExtended random(5);
  for (int i = 0; i < 400; ++i) {
    // The midpoint (2s + 1) * 2^(e - 64) with s the significand, written out
    // exactly: an integer for e >= 64, otherwise digits * 10^-(64 - e).
    const uint64_t s = random.Significand();
    const int32_t e = static_cast<int32_t>(random.Below(110)) + 10;  // 10 .. 119
    // 2s + 1 needs one bit more than the significand has, which puts it exactly halfway between s
    // and s + 1.
    const reference::BigUint odd = reference::BigUint(s).ShiftedLeft(1) + reference::BigUint(1);
    std::string word;
    if (e >= 64) {
      word = odd.ShiftedLeft(e - 64).ToDecimal();
    } else {
      // Dividing by 2^k is multiplying by 5^k and moving the point k places, so the decimal stays
      // exact: 7/2 is 35E-1.
      std::string digits = (odd * reference::BigUint::Power(5, 64 - e)).ToDecimal();
      word = digits + "E-" + std::to_string(64 - e);
    }
    const Extended below{false, e, s};
    // With all bits set, s + 1 would wrap to zero; the neighbour above is then the next power of
    // two.
    const Extended above = s == kAllOnes ? Extended{false, e + 1, kTop} : Extended{false, e, s + 1};
    const Extended even = (s & 1) == 0 ? below : above;
    ASSERT_EQ(Parsed(word), even) << word;
    // A little more, or a little less, than the midpoint.
    const size_t exponent_at = std::min(word.find('E'), word.size());
    const std::string mantissa = word.substr(0, exponent_at), exponent = word.substr(exponent_at);
    const std::string more = mantissa + ".000001" + exponent;
    // Lowering the integer by one and adding .999999 lands just under the midpoint: 35 becomes
    // 34.999999. The subtraction cannot go below zero because the midpoint's integer is at least
    // 1.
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
    // The first 100 words spread their exponents over nearly the whole range, the others stay
    // within 300 of zero.
    const int range = i < 100 ? 4930 : 300;
    word.push_back('E');
    // Drawing from 2 * range + 1 numbers includes both ends: 0 to 600 becomes -300 to 300.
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
    // Without whole digits the point is required, or the word could be empty or a bare sign. For a
    // lone point strtold converts nothing and returns zero, which is also the parser's value.
    if (fraction > 0 || whole == 0 || random.Below(2) == 0) word += ".";
    for (int j = 0; j < fraction; ++j) word.push_back(static_cast<char>('0' + random.Below(10)));
    // Every fourth word has no exponent. With at most 20 digits on either side, an exponent within
    // 4900 keeps a nonzero value between 1E-4920 and 1E4920, inside the format's normal range.
    if (i % 4 != 0) {
      // Keeps the magnitude within the normal range of the format.
      const int range = i % 4 == 1 ? 4900 : 40;
      word += random.Below(2) == 0 ? "e" : "E";
      word += std::to_string(static_cast<int>(random.Below(2 * range + 1)) - range);
    }
    // strtold sets errno on a range error but does not clear it on success, so an old value has to
    // be removed first.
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

}  // namespace
}  // namespace zim
