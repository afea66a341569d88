// Extended to and from the host's long double, and random working numbers.
#include "support/long_double.h"

#include <cmath>

namespace zim_test {

long double ToLongDouble(const Extended& x) {
  if (x.IsZero()) return 0.0L;
  const long double magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent - 63);
  return x.negative ? -magnitude : magnitude;
}

Extended FromLongDouble(long double x) {
  if (x == 0.0L) return {};
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // [0.5, 1)
  const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 64));
  return {std::signbit(x), exponent - 1, significand};
}

uint64_t RandomExtended::Significand() {
  constexpr uint64_t kTop = uint64_t{1} << 63;
  switch (Below(4)) {
    case 0: {  // a few set bits
      uint64_t s = kTop;
      for (uint64_t n = Below(4); n > 0; --n) s |= uint64_t{1} << Below(63);
      return s;
    }
    case 1: {  // ones from the top down to some bit, maybe with a low bit flipped
      uint64_t s = ~uint64_t{0} << Below(64);
      if (Below(2) == 0) s ^= uint64_t{1} << Below(63);
      return s | kTop;
    }
    default:
      return Bits() | kTop;
  }
}

Extended RandomExtended::Next(int32_t min_exponent, int32_t max_exponent) {
  const auto span = static_cast<uint64_t>(int64_t{max_exponent} - min_exponent + 1);
  const auto exponent = static_cast<int32_t>(min_exponent + static_cast<int64_t>(Below(span)));
  return {Below(2) == 0, exponent, Significand()};
}

}  // namespace zim_test
