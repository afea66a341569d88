// The shortest digits of doubles against a brute-force reference on the C
// library, and the JSON text laid out from them against printf's %g.
#include "number/shortest_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/long_double.h"

namespace zim {
namespace {

// The doubles both tests go through: every power of two (where the double
// below is nearer than the one above), random bit patterns over the whole
// range, significands with sparse bits and long runs (exact values and ties)
// at every magnitude, and the ends of the ranges.
const std::vector<double>& Samples() {
  static const std::vector<double> samples = [] {
    std::vector<double> v;
    for (int e = -1074; e <= 1023; ++e) v.push_back(std::ldexp(1.0, e));
    zim_test::RandomExtended random(1729);
    while (v.size() < 8000) {
      const uint64_t bits = random.Bits();
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      if (std::isfinite(x)) v.push_back(x);
    }
    for (int i = 0; i < 6000; ++i) {
      const auto significand = static_cast<double>(random.Significand() >> 11);
      v.push_back(std::ldexp(significand, static_cast<int>(random.Below(2097)) - 1126));
    }
    // Small integers and decimal fractions, as the commands' values are.
    for (int i = 0; i < 2000; ++i) {
      v.push_back(static_cast<double>(random.Below(100000)) / std::pow(10.0, static_cast<double>(random.Below(12))));
    }
    // Whole numbers of every length up to 2^53 and just beyond, where the
    // doubles beside them come to lie 1 and then 2 apart.
    for (int bits = 1; bits <= 55; ++bits) {
      for (int i = 0; i < 20; ++i) {
        v.push_back(static_cast<double>(random.Bits() >> (64 - bits)));
        v.push_back(static_cast<double>((random.Bits() >> (64 - bits)) / 1000 * 1000));
      }
    }
    // Many at each magnitude from 2^-140 to 2^140, across the switches from
    // one way of finding the digits to another: at once on 64-bit pieces
    // (from about 2^-37 up to 2^51), digit by digit on 128 bits, and on big
    // integers beyond 2^-64 and 2^112 or so.
    for (int e = -140; e <= 140; ++e) {
      for (int i = 0; i < 12; ++i) {
        const auto significand = static_cast<double>((random.Significand() >> 11) | (uint64_t{1} << 52));
        v.push_back(std::ldexp(significand, e - 52));
      }
      v.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    const double specials[] = {
        0.0,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::nextafter(DBL_MIN, 0.0),  // the largest subnormal
        DBL_MIN,
        std::nextafter(DBL_MIN, 1.0),
        DBL_MAX,
        -DBL_MAX,
        std::nextafter(DBL_MAX, 0.0),
        std::nextafter(1.0, 0.0),
        std::nextafter(1.0, 2.0),
        9007199254740991.0,  // 2^53 - 1
        9007199254740993.0,  // rounds to 2^53
        562949953421312.25,  // ...312.2 and ...312.3 read back and lie equally near
        562949953421312.75,  // ...312.7 and ...312.8 likewise
        0.1,
        0.3,
        1e23,
        5e-324 * 3,
    };
    v.insert(v.end(), std::begin(specials), std::end(specials));
    return v;
  }();
  return samples;
}

// Whether the C library's strtod, the judge below, reads correctly next to a
// power of two, where the double below is nearer than the one above: this
// decimal lies below 2^-791 by more than half the way to the double below,
// so it reads as that double. Some libraries read it as 2^-791 (and misread
// other decimals near powers of two); their strtod cannot judge.
bool StrtodReadsCorrectly() {
  return std::strtod("7.67844768714563e-239", nullptr) != std::ldexp(1.0, -791);
}

constexpr const char* kStrtodMisreads =
    "this C library's strtod misreads decimals next to powers of two, so it cannot judge the digits";

// digits * 10^(exponent - n + 1) read back with strtod.
double ReadBack(const std::string& digits, int exponent) {
  const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The shortest decimal by brute force on the C library. For each length n
// from 1 up, printf's n digits are the nearest n-digit decimal to |x| (of two
// equally near, the even one). If they do not read back, the one n-digit
// decimal that may still do so lies one unit in the last digit the other
// way from |x|, the way that strtod's value of the first one shows.
ShortestDecimal Reference(double x) {
  ShortestDecimal out;
  out.negative = std::signbit(x);
  if (x == 0) return out;
  const double magnitude = std::fabs(x);
  for (int n = 1; n <= 17; ++n) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", n - 1, magnitude);
    std::string digits =
        std::string(1, text[0]) + (n > 1 ? std::string(text + 2, static_cast<std::size_t>(n - 1)) : "");
    int exponent = std::atoi(std::strchr(text, 'e') + 1);
    const double nearest = ReadBack(digits, exponent);
    if (nearest != magnitude) {
      std::size_t i = digits.size();
      if (nearest < magnitude) {  // one unit up: 9.99 becomes 1.00 of the next power of ten
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
          digits.insert(0, 1, '1');
          digits.pop_back();
          ++exponent;
        } else {
          ++digits[i - 1];
        }
      } else {  // one unit down: 1.00 becomes 9.99 of the power of ten below
        while (i > 0 && digits[i - 1] == '0') digits[--i] = '9';
        --digits[i - 1];
        if (digits[0] == '0') {
          digits = std::string(static_cast<std::size_t>(n), '9');
          --exponent;
        }
      }
      if (ReadBack(digits, exponent) != magnitude) continue;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    out.exponent = exponent;
    out.digits = std::stoull(digits);
    return out;
  }
  ADD_FAILURE() << "no 17 digits read back for " << std::hexfloat << x;
  return out;
}

TEST(ShortestDigitsTest, AgreesWithBruteForceOnPrintfAndStrtod) {
  if (!StrtodReadsCorrectly()) GTEST_SKIP() << kStrtodMisreads;
  for (const double x : Samples()) {
    const ShortestDecimal want = Reference(x);
    const ShortestDecimal got = ShortestDigits(x);
    ASSERT_EQ(got, want) << std::hexfloat << x << std::defaultfloat << ": got " << got.digits << "e" << got.exponent
                         << ", want " << want.digits << "e" << want.exponent;
  }
}

TEST(JsonNumberTextTest, Layout) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.52, "0.52"},
      {4700, "4700"},
      {1e-07, "1e-07"},
      {1106.3829787224531, "1106.3829787224531"},
      {0.0009038461538466436, "0.0009038461538466436"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      // Plain digits up to 15 before the point, or as many as the digits.
      {123456789012345, "123456789012345"},
      {1e15, "1e+15"},
      {1.5e15, "1.5e+15"},
      {12345678901234568.0, "12345678901234568"},
      {1.2345678901234568e17, "1.2345678901234568e+17"},
      {1e100, "1e+100"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      // The nearest 16 digits would not read back: the double below a power
      // of two is nearer than the one above.
      {std::ldexp(1.0, -1017), "7.120236347223045e-307"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNumberText(c.x), c.text) << std::hexfloat << c.x;
}

// Wherever printf's %g at that precision gives digits that read back (every
// normal double but a few powers of two), the text is printf's, byte for
// byte.
TEST(JsonNumberTextTest, IsPrintfsWhereStrtodReadsThatBack) {
  if (!StrtodReadsCorrectly()) GTEST_SKIP() << kStrtodMisreads;
  for (const double x : Samples()) {
    if (std::fabs(x) < DBL_MIN) continue;  // printf's 15 digits of a subnormal are more than its shortest
    const int digits = static_cast<int>(std::to_string(ShortestDigits(x).digits).size());
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", std::max(15, digits), x);
    if (std::strtod(text, nullptr) != x) continue;
    ASSERT_EQ(JsonNumberText(x), text) << std::hexfloat << x;
  }
}

}  // namespace
}  // namespace zim
