// The stored format: its rounding rule, the range ends, the exact reference,
// and the arithmetic of whole calculations.
#include "number/stored_real.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "number/arithmetic.h"
#include "number/decimal_input.h"
#include "number/decimal_output.h"
#include "number/extended.h"
#include "support/exact_reference.h"
#include "support/long_double.h"

namespace zim {
namespace {

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};
constexpr uint64_t kLargest40 = 0xFFFFFFFFFF000000;  // 40 ones, 24 zeros
constexpr uint64_t kBit41 = uint64_t{1} << 23;       // the 41st bit from the top

std::string Describe(const Extended& x) {
  char text[80];
  std::snprintf(text, sizeof text, "{%s, %d, 0x%016llx}", x.negative ? "-" : "+", x.exponent,
                static_cast<unsigned long long>(x.significand));
  return text;
}

std::optional<Extended> Stored(const Extended& x) {
  const std::optional<StoredReal> s = StoredReal::Round(x);
  if (!s) return std::nullopt;
  return s->value();
}

TEST(StoredRealTest, DefaultIsZero) {
  EXPECT_EQ(StoredReal().value(), Extended{});
}

TEST(StoredRealTest, RoundsByTheRuleOrder) {
  const struct {
    const char* what;
    Extended x;
    std::optional<Extended> expected;
  } cases[] = {
      {"zero", {}, Extended{}},
      {"negative zero loses its sign", {true, 50, 0}, Extended{}},
      {"one", {false, 0, kTop}, Extended{false, 0, kTop}},
      {"40 bits pass unchanged", {true, 3, kLargest40}, Extended{true, 3, kLargest40}},
      {"41st bit 0: cut", {false, 0, kTop | (kBit41 - 1)}, Extended{false, 0, kTop}},
      {"41st bit 1 alone (a tie): up", {false, 0, kTop | kBit41}, Extended{false, 0, kTop | (kBit41 << 1)}},
      {"tie away from zero when negative", {true, 0, kTop | kBit41}, Extended{true, 0, kTop | (kBit41 << 1)}},
      {"tie up from an odd last bit",
       {false, 0, kTop | (kBit41 << 1) | kBit41},
       Extended{false, 0, kTop | (kBit41 << 2)}},
      {"carry out of 40 bits", {false, 10, kAllOnes}, Extended{false, 11, kTop}},
      {"carry, negative", {true, -20, kLargest40 | kBit41}, Extended{true, -19, kTop}},
      // The bottom of the range.
      {"2^-128 is the smallest", {false, -128, kTop}, Extended{false, -128, kTop}},
      {"negative smallest", {true, -128, kAllOnes >> 1 | kTop}, Extended{true, -127, kTop}},
      {"just below 2^-128 is zero, though rounding would reach 2^-128", {false, -129, kAllOnes}, Extended{}},
      {"negative just below 2^-128 is plain zero", {true, -129, kAllOnes}, Extended{}},
      {"far below", {false, -16000, kTop}, Extended{}},
      // The top of the range.
      {"largest, 2^127 - 2^87", {false, 126, kLargest40}, Extended{false, 126, kLargest40}},
      {"below the largest plus half a unit: cut",
       {true, 126, kLargest40 | (kBit41 - 1)},
       Extended{true, 126, kLargest40}},
      {"rounds up to 2^127", {false, 126, kLargest40 | kBit41}, std::nullopt},
      {"negative rounds up to -2^127", {true, 126, kAllOnes}, std::nullopt},
      {"2^127", {false, 127, kTop}, std::nullopt},
      {"far above", {true, 16383, kAllOnes}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Stored(c.x), c.expected) << c.what;
  }
}

TEST(StoredRealTest, TypedValuesAtTheRangeEnds) {
  const struct {
    const char* word;
    bool stored;
    bool zero;
  } cases[] = {
      {"1E-40", true, true},
      {"-1E-40", true, true},
      {"2.9387358770557187E-39", true, true},   // just below 2^-128
      {"2.9387358770557188E-39", true, false},  // just above 2^-128
      {"1E-38", true, false},
      {"1E38", true, false},
      {"-1.7E38", true, false},
      {"1.7014118346031448922677E38", true, false},    // 2^127 - 2^87, the largest
      {"1.7014118346039186E38", true, false},          // below 2^127 - 2^86: rounds down
      {"1.7014118346039187E38", false, false},         // above 2^127 - 2^86: rounds up to 2^127
      {"1.70141183460469231731687E38", false, false},  // 2^127
      {"1E39", false, false},
      {"-1E39", false, false},
  };
  for (const auto& c : cases) {
    const std::optional<Extended> x = ParseNumberWord(c.word);
    ASSERT_TRUE(x.has_value()) << c.word;
    const std::optional<Extended> s = Stored(*x);
    EXPECT_EQ(s.has_value(), c.stored) << c.word;
    if (s) {
      EXPECT_EQ(s->IsZero(), c.zero) << c.word;
      EXPECT_EQ(s->negative, !c.zero && c.word[0] == '-') << c.word;
    }
  }
}

TEST(StoredRealTest, MatchesExactReference) {
  zim_test::RandomExtended random(2718);
  for (int i = 0; i < 80000; ++i) {
    Extended x = random.Next(-135, 135);
    if (i % 4 == 0) {  // around the 41st bit
      const uint64_t low = random.Below(3) == 0 ? kBit41 : random.Bits() & (2 * kBit41 - 1);
      x.significand = (x.significand & ~(2 * kBit41 - 1)) | low;
    }
    const std::optional<Extended> expected = reference::NearestStored(reference::FromExtended(x));
    ASSERT_EQ(Stored(x), expected) << Describe(x);
    if (expected) {  // Stored values pass through unchanged.
      ASSERT_EQ(Stored(*expected), expected) << Describe(x);
    }
  }
}

// The arithmetic of a calculation end to end: typed values and constants as
// read, products and quotients with 64 bits, each result rounded on
// assignment, the result lines' numbers.
struct Results {
  std::optional<Extended> f;
  std::optional<Extended> t;
};

Results FrequencyFirst(const char* r1_word, const char* c1_word, const char* k_word) {
  const auto assign = [](const Extended& x) { return Stored(x); };
  const Extended r1 = assign(*ParseNumberWord(r1_word)).value();
  const Extended c1 = assign(*ParseNumberWord(c1_word)).value();
  const Extended c = assign(Multiply(c1, *ParseNumberWord("0.000001"))).value();
  Results results;
  results.f = assign(Divide(*ParseNumberWord(k_word), Multiply(r1, c)));
  if (results.f) results.t = assign(Divide(ExtendedFromInt(1), *results.f));
  return results;
}

TEST(StoredRealTest, CalculationExamples) {
  const struct {
    const char* r1;
    const char* c1;
    const char* k;
    const char* frequency;
    const char* period;
  } cases[] = {
      {"1000", "1", "0.52", "520.00", "0.0019"},      {"100000", "1", "0.52", "  5.20", "0.1923"},
      {"10000", "0.01", "0.52", "5200.00", "0.0002"}, {"-1000", "1", "0.52", "-520.00", "-0.0019"},
      {"10000", "1", "0.722", " 72.20", "0.0139"},    {"1E9", "1", "0.44", "  0.00", "2272.7273"},
  };
  for (const auto& c : cases) {
    const Results r = FrequencyFirst(c.r1, c.c1, c.k);
    ASSERT_TRUE(r.f && r.t) << c.r1 << " " << c.c1;
    EXPECT_EQ(FormatNumber(*r.f, 6, 2), c.frequency) << c.r1 << " " << c.c1;
    EXPECT_EQ(FormatNumber(*r.t, 2, 4), c.period) << c.r1 << " " << c.c1;
  }
  // R1 * C = 10^-39: the quotient is 2^127 or more.
  EXPECT_FALSE(FrequencyFirst("0.001", "1E-30", "0.52").f.has_value());
}

}  // namespace
}  // namespace zim
