// Conversions between Extended and the host's long double, for comparing the
// number code with the x87 80-bit format where the host has it. They compile
// everywhere; the comparisons mean something only when kLongDoubleIsX87.
#pragma once

#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

#include "number/extended.h"

namespace zim_test {

using zim::Extended;

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
inline constexpr bool kLongDoubleIsX87 = true;
#else
inline constexpr bool kLongDoubleIsX87 = false;
#endif

// Exact for values in the long double range (normal or not).
long double ToLongDouble(const Extended& x);
Extended FromLongDouble(long double x);

// Operands for randomized comparisons, from a fixed-seed engine. The
// significands mix uniformly random bits with sparse patterns (a few set
// bits), long runs of ones and zeros, so that exact results, ties and carries
// come up often. `exponent` is drawn uniformly from [min_exponent,
// max_exponent].
class RandomExtended {
 public:
  explicit RandomExtended(uint64_t seed) : engine_(seed) {}
  uint64_t Bits() { return engine_(); }
  // Uniform in [0, n).
  uint64_t Below(uint64_t n) { return engine_() % n; }
  uint64_t Significand();
  Extended Next(int32_t min_exponent, int32_t max_exponent);

 private:
  std::mt19937_64 engine_;
};

}  // namespace zim_test
