// Add, Multiply and Divide: known results, the ties and the carry of
// rounding, cancellation, exponent clamping, and agreement with exact sums,
// products and quotients (and with x87 long double where the host has it).
#include "number/arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "number/extended.h"
#include "support/exact_reference.h"
#include "support/long_double.h"
#include "support/number_text.h"

namespace zim {
namespace {

using zim_test::Describe;
using zim_test::FromLongDouble;
using zim_test::kLongDoubleIsX87;
using zim_test::RandomExtended;
using zim_test::ToLongDouble;

constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint64_t kAllOnes = ~uint64_t{0};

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

// The quotient's digits come 32 bits at a time, each estimated from the
// divisor's upper half: significands whose halves are 0, 1, 2^31 or all
// ones, and dividends next to the divisor, bring the estimate's corrections
// and its limits to the test.
TEST(MultiplyDivideTest, QuotientsOfEdgeSignificandsMatchExactReference) {
  constexpr uint32_t kHalves[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
  std::vector<uint64_t> significands;
  for (const uint32_t high : kHalves) {
    for (const uint32_t low : kHalves) significands.push_back(kTop | (uint64_t{high} << 32) | low);
  }
  auto check = [](uint64_t dividend, uint64_t divisor) {
    const Extended a{false, 3, dividend | kTop};
    const Extended b{true, -5, divisor | kTop};
    const reference::Exact exact = reference::Quotient(reference::FromExtended(a), reference::FromExtended(b));
    ASSERT_EQ(Divide(a, b), reference::NearestExtended(exact)) << Describe(a) << " / " << Describe(b);
  };
  for (const uint64_t divisor : significands) {
    for (const uint64_t dividend : significands) check(dividend, divisor);
    for (const uint64_t near : {divisor - 1, divisor + 1, divisor - 2, divisor + 2}) check(near, divisor);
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

TEST(AddTest, KnownResults) {
  const Extended one = ExtendedFromInt(1);
  const Extended one_and_ulp{false, 0, kTop | 1};  // 1 + 2^-63
  const struct {
    const char* what;
    Extended result;
    Extended expected;
  } cases[] = {
      {"2 + 3", Add(ExtendedFromInt(2), ExtendedFromInt(3)), ExtendedFromInt(5)},
      {"-7 + 3", Add(ExtendedFromInt(-7), ExtendedFromInt(3)), ExtendedFromInt(-4)},
      {"3 + -7", Add(ExtendedFromInt(3), ExtendedFromInt(-7)), ExtendedFromInt(-4)},
      {"5 + -5 is plain zero", Add(ExtendedFromInt(5), ExtendedFromInt(-5)), Extended{}},
      {"zero + -5", Add(Extended{true, 77, 0}, ExtendedFromInt(-5)), ExtendedFromInt(-5)},
      {"zero + zero is plain zero", Add(Extended{true, 3, 0}, Extended{true, 9, 0}), Extended{}},
      {"carry into the exponent", Add({false, 0, kAllOnes}, {false, -63, kTop}), {false, 1, kTop}},
      // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: to the even 1.
      {"tie down to even", Add(one, {false, -64, kTop}), one},
      // (1 + 2^-63) + 2^-64: a tie, up to the even 1 + 2^-62.
      {"tie up to even", Add(one_and_ulp, {false, -64, kTop}), {false, 0, kTop | 2}},
      // 1 + a little more than half a unit in the last place rounds up.
      {"beyond the window, sticky", Add(one, {false, -64, kTop | 1}), one_and_ulp},
      // 1 - 2^-200: just below 1, rounds back to 1.
      {"far below, difference", Add(one, {true, -200, kTop}), one},
      // (1 + 2^-62) - (2^-64 + 2^-127): just below the tie between 1 + 2^-63
      // and 1 + 2^-62, so down to the odd one; the 2^-127 lies beyond the window.
      {"difference just below a tie", Add({false, 0, kTop | 2}, {true, -64, kTop | 1}), {false, 0, kTop | 1}},
      // 2 - (1 + 2^-63) = 1 - 2^-63: exact, 63 bits below 1.
      {"difference loses the leading bit", Add(ExtendedFromInt(2), {true, 0, kTop | 1}), {false, -1, kAllOnes - 1}},
      // (1 + 2^-63) - 1 = 2^-63: total cancellation but for the last bit.
      {"cancellation", Add(one_and_ulp, ExtendedFromInt(-1)), {false, -63, kTop}},
      {"sum clamped at the top",
       Add({false, INT32_MAX, kAllOnes}, {false, INT32_MAX, kAllOnes}),
       {false, INT32_MAX, kAllOnes}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.what << ": " << Describe(c.result);
  }
}

// Operands of nearby exponents, where carries, cancellations and ties happen,
// and far apart ones, against exact sums.
TEST(AddTest, MatchesExactReference) {
  RandomExtended random(4242);
  for (int i = 0; i < 40000; ++i) {
    const Extended a = random.Next(-300, 300);
    Extended b = random.Next(-1, 1);
    b.exponent = a.exponent + static_cast<int32_t>(random.Below(i % 2 == 0 ? 3 : 300)) - (i % 2 == 0 ? 1 : 150);
    const Extended sum = Add(a, b);
    ASSERT_EQ(sum, Add(b, a)) << Describe(a) << " + " << Describe(b);
    ASSERT_EQ(sum, reference::NearestExtended(reference::Sum(reference::FromExtended(a), reference::FromExtended(b))))
        << Describe(a) << " + " << Describe(b);
  }
}

TEST(AddTest, MatchesX87LongDouble) {
  if (!kLongDoubleIsX87) GTEST_SKIP() << "long double is not the x87 80-bit format";
  RandomExtended random(99);
  for (int i = 0; i < 1000000; ++i) {
    const Extended a = random.Next(-8000, 8000);
    Extended b = random.Next(-1, 1);
    b.exponent = a.exponent + static_cast<int32_t>(random.Below(140)) - 70;
    ASSERT_EQ(Add(a, b), FromLongDouble(ToLongDouble(a) + ToLongDouble(b))) << Describe(a) << " + " << Describe(b);
  }
}

}  // namespace
}  // namespace zim
