// Decimal sums, products and rounded quotients: known answers at the
// awkward places (carries, ties, values decades apart), and random operands
// against the reference's schoolbook integers.
#include "number/decimal_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/exact_reference.h"

namespace zim {
namespace {

using reference::BigUint;

DecimalValue D(const char* word) {
  return *ReadDecimalWord(word);
}

std::string Text(const DecimalValue& x) {
  if (x.digits.empty()) return "0";
  return x.digits + "E" + std::to_string(x.exponent);
}

// Sums and products, exactly, in the form the word reader gives them (no
// leading or trailing zeros, the sign of a zero dropped).
TEST(DecimalArithmeticTest, KnownAnswers) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
    const char* product;
  };
  const Case cases[] = {
      {"6800", "390", "719E1", "2652E3"},
      {"0.1", "0.02", "12E-2", "2E-3"},
      {"999", "1", "1E3", "999E0"},
      {"1E-20", "1E20", "10000000000000000000000000000000000000001E-20", "1E0"},
      {"0", "4.7", "47E-1", "0"},
      {"15E3", "15E3", "3E4", "225E6"},
      {"1", "0.05", "1.05", "0.05"},
      {"1", "-0.999999999", "0.000000001", "-0.999999999"},
      {"4700", "-4700", "0", "-22090000"},
      {"-2.5", "1", "-1.5", "-2.5"},
      {"0", "-3", "-3", "0"},
      {"123456789123456789", "876543210876543211", "1000000000000000000", "108215210342783110484377379249809479"},
      {"1e-30", "1e30", "1000000000000000000000000000000.000000000000000000000000000001", "1"},
      {"9.99", "0.01", "10", "0.0999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalSum(D(c.a), D(c.b)), D(c.sum)) << c.a << " + " << c.b;
    EXPECT_EQ(DecimalSum(D(c.b), D(c.a)), D(c.sum)) << c.b << " + " << c.a;
    EXPECT_EQ(DecimalProduct(D(c.a), D(c.b)), D(c.product)) << c.a << " * " << c.b;
  }
}

TEST(DecimalArithmeticTest, QuotientsRoundToNearestTiesToEven) {
  struct Case {
    const char* a;
    const char* b;
    int digits;
    const char* quotient;
  };
  const Case cases[] = {
      {"1", "3", 17, "33333333333333333E-17"},
      {"2", "3", 17, "66666666666666667E-17"},
      {"225E6", "3E4", 17, "75E2"},  // 15 kOhm || 15 kOhm, exact
      {"1", "8", 2, "12E-2"},        // 0.125: the tie to the even 2
      {"3", "8", 2, "38E-2"},        // 0.375: to the even 8
      {"1001", "8", 3, "125E0"},     // 125.125: above the tie
      {"9999", "1", 3, "1E4"},       // carried into one more digit
      {"1", "1E-3000", 5, "1E3000"},
      {"0", "7", 17, "0"},
      {"100000000000000000005", "1", 20, "1E20"},  // the tie, 0 even
      {"100000000000000000015", "1", 20, "10000000000000000002E1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(DecimalQuotient(D(c.a), D(c.b), c.digits)), c.quotient) << c.a << " / " << c.b;
  }
}

TEST(DecimalArithmeticTest, ProductsOverSumsAndComparedProducts) {
  // Two parts in parallel: the product over the sum, rounded as a quotient.
  struct Join {
    const char* a;
    const char* b;
    const char* value;
  };
  const Join joins[] = {
      {"10000", "20000", "66666666666666667E-13"},
      {"15E3", "15E3", "75E2"},
      {"1", "1E-20", "1E-20"},  // 0.99999999999999999999E-20, rounded up to 17 digits
      {"4.7", "470", "46534653465346535E-16"},
  };
  for (const Join& j : joins) {
    EXPECT_EQ(Text(DecimalProductOverSum(D(j.a), D(j.b), 17)), j.value) << j.a << " || " << j.b;
    EXPECT_EQ(Text(DecimalProductOverSum(D(j.a), D(j.b), 17)),
              Text(DecimalQuotient(DecimalProduct(D(j.a), D(j.b)), DecimalSum(D(j.a), D(j.b)), 17)));
  }
  struct Products {
    const char* a;
    const char* b;
    const char* c;
    const char* d;
    int order;
  };
  const Products products[] = {
      {"47000", "270E-6", "27000", "470E-6", 0},  // 47k * 270p = 27k * 470p
      {"4.7", "1E3", "47", "100", 0},
      {"1", "1", "1", "1.0000000000000000000001", -1},
      {"3", "7", "2", "10", 1},
      {"0", "5", "0", "7", 0},
  };
  for (const Products& p : products) {
    EXPECT_EQ(CompareProducts(D(p.a), D(p.b), D(p.c), D(p.d)), p.order)
        << p.a << "*" << p.b << " vs " << p.c << "*" << p.d;
    EXPECT_EQ(CompareProducts(D(p.c), D(p.d), D(p.a), D(p.b)), -p.order);
  }
}

// x * 10^(exponent - floor) as an integer, for exponents at or above floor.
BigUint Scaled(const DecimalValue& x, int64_t floor) {
  if (x.digits.empty()) return BigUint();
  return BigUint::FromDecimal(x.digits) * BigUint::Power(10, x.exponent - floor);
}

TEST(DecimalArithmeticTest, RandomOperandsAgainstTheReference) {
  std::mt19937_64 random(7);
  auto operand = [&] {
    DecimalValue x;
    const int length = 1 + static_cast<int>(random() % 25);
    for (int i = 0; i < length; ++i) x.digits.push_back(static_cast<char>('0' + random() % 10));
    x.digits[0] = static_cast<char>('1' + random() % 9);
    while (x.digits.back() == '0') x.digits.pop_back();
    x.exponent = static_cast<int64_t>(random() % 61) - 30;
    return x;
  };
  for (int i = 0; i < 3000; ++i) {
    const DecimalValue a = operand();
    const DecimalValue b = operand();
    const int64_t low = std::min(a.exponent, b.exponent);
    const DecimalValue sum = DecimalSum(a, b);
    ASSERT_GE(sum.exponent, low);
    EXPECT_EQ(Compare(Scaled(sum, low), Scaled(a, low) + Scaled(b, low)), 0) << Text(a) << " + " << Text(b);
    const DecimalValue product = DecimalProduct(a, b);
    EXPECT_EQ(Compare(Scaled(product, a.exponent + b.exponent),
                      BigUint::FromDecimal(a.digits) * BigUint::FromDecimal(b.digits)),
              0)
        << Text(a) << " * " << Text(b);

    // q = Q * 10^e is the rounded a / b when |a / b - q| is at most half of
    // 10^e, and at a tie Q is even: all compared as integers times b.
    const int digits = 1 + static_cast<int>(random() % 20);
    const DecimalValue q = DecimalQuotient(a, b, digits);
    ASSERT_LE(q.digits.size(), static_cast<std::size_t>(digits)) << Text(a) << " / " << Text(b);
    // The unit of the last kept digit: 10^(e + (digits - length of Q)).
    const int64_t unit = q.exponent - (digits - static_cast<int64_t>(q.digits.size()));
    const int64_t floor = std::min({a.exponent, q.exponent + b.exponent, unit + b.exponent});
    // 2 a against (2 q -+ unit) b.
    const BigUint two_a = Scaled(a, floor) * BigUint(2);
    const BigUint qb = BigUint::FromDecimal(q.digits) * BigUint::FromDecimal(b.digits) *
                       BigUint::Power(10, q.exponent + b.exponent - floor) * BigUint(2);
    const BigUint half_b = BigUint::FromDecimal(b.digits) * BigUint::Power(10, unit + b.exponent - floor);
    const int above_low = Compare(two_a + half_b, qb);   // 2a >= 2qb - unit b
    const int below_high = Compare(two_a, qb + half_b);  // 2a <= 2qb + unit b
    EXPECT_GE(above_low, 0) << Text(a) << " / " << Text(b) << " to " << digits << ": " << Text(q);
    EXPECT_LE(below_high, 0) << Text(a) << " / " << Text(b) << " to " << digits << ": " << Text(q);
    if (above_low == 0 || below_high == 0) {
      // A tie: the last kept digit is even (counting the zeros dropped).
      const bool last_is_zero = unit < q.exponent;
      EXPECT_TRUE(last_is_zero || (q.digits.back() - '0') % 2 == 0) << Text(a) << " / " << Text(b);
    }
  }
}

}  // namespace
}  // namespace zim
