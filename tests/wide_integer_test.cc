// The big integers under the exact decimal conversions: sums, differences
// and long division against the reference's schoolbook arithmetic.
#include "number/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "support/exact_reference.h"
#include "support/long_double.h"

namespace zim {
namespace {

using zim_test::RandomExtended;

// Random limbs, mostly 0, 1 and values next to 2^31 and 2^32, so that carries
// and borrows run far and the rare corrections of a quotient digit (down by
// the third digit, and adding the divisor back) come up often.
class RandomLimbs {
 public:
  explicit RandomLimbs(uint64_t seed) : random_(seed) {}
  uint64_t Below(uint64_t n) { return random_.Below(n); }
  internal::Limbs operator()(size_t n) {
    static constexpr uint32_t kPatterns[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    internal::Limbs v(n);
    for (uint32_t& limb : v) {
      limb = random_.Below(3) == 0 ? static_cast<uint32_t>(random_.Bits())
                                   : kPatterns[random_.Below(std::size(kPatterns))];
    }
    while (!v.empty() && v.back() == 0) v.pop_back();
    return v;
  }

 private:
  RandomExtended random_;
};

TEST(AddSubtractLimbsTest, AgreeWithTheReference) {
  RandomLimbs limbs(89);
  using reference::BigUint;
  for (int i = 0; i < 20000; ++i) {
    const internal::Limbs a = limbs(limbs.Below(6)), b = limbs(limbs.Below(6));
    internal::Limbs sum = a;
    internal::Add(sum, b);
    ASSERT_EQ(Compare(BigUint::FromLimbs(sum), BigUint::FromLimbs(a) + BigUint::FromLimbs(b)), 0);
    ASSERT_TRUE(sum.empty() || sum.back() != 0);
    // The difference back, from either operand; no zero limb left on top.
    internal::Limbs difference = sum;
    internal::Subtract(difference, b);
    ASSERT_EQ(difference, a);
    internal::Subtract(sum, a);
    ASSERT_EQ(sum, b);
  }
}

// The long division under the decimal conversions.
TEST(DivideLimbsTest, QuotientTimesDivisorPlusRemainderIsTheDividend) {
  RandomLimbs limbs(161);
  internal::Limbs quotient, remainder;
  for (int i = 0; i < 100000; ++i) {
    const internal::Limbs v = limbs(1 + limbs.Below(4));
    const internal::Limbs u = limbs(limbs.Below(8));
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

// Decimal digits out, nine at a time: groups of zeros inside and at the
// bottom (powers of a billion), and the numbers' decimal from the reference.
TEST(DigitsOfLimbsTest, AreTheReferencesDecimal) {
  RandomLimbs limbs(233);
  using reference::BigUint;
  for (int i = 0; i < 20000; ++i) {
    const internal::Limbs v = limbs(limbs.Below(9));
    const std::string want = v.empty() ? "" : BigUint::FromLimbs(v).ToDecimal();
    ASSERT_EQ(internal::DigitsOfLimbs(v), want);
  }
  EXPECT_EQ(internal::DigitsOfLimbs(internal::LimbsFrom(1000000000)), "1000000000");
  EXPECT_EQ(internal::DigitsOfLimbs(internal::LimbsFrom(1000000000000000001)), "1000000000000000001");
  EXPECT_EQ(internal::DigitsOfLimbs(internal::LimbsFrom(999999999)), "999999999");
  EXPECT_EQ(internal::DigitsOfLimbs(internal::LimbsOfDigits("100000000000000000000000000700000000")),
            "100000000000000000000000000700000000");
}

}  // namespace
}  // namespace zim
