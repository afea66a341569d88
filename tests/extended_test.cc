// The number type itself: exact conversion of machine integers.
#include "number/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zim {
namespace {

// The top bit alone: the significand of every power of two.
constexpr uint64_t kTop = uint64_t{1} << 63;

// Expected values are sign, exponent and significand. 1000 has ten bits, so its exponent is 9, and
// shifted left by 54 it gives 0xFA00000000000000.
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

}  // namespace
}  // namespace zim
