// The big integers under the exact decimal conversions: long division
// against the reference's schoolbook arithmetic.
#include "number/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "support/exact_reference.h"
#include "support/long_double.h"

namespace zim {
namespace {

using zim_test::RandomExtended;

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

}  // namespace
}  // namespace zim
