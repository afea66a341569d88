// The stored number format of every calculation field: base 2, a 40-bit
// significand and an 8-bit exponent, magnitudes from 2^-128 to just under
// 2^127, one zero. A value is rounded into it on every assignment.
#pragma once

#include <cstdint>
#include <optional>

#include "number/extended.h"

namespace zim {

class StoredReal {
 public:
  // Zero.
  StoredReal() = default;

  // The smallest nonzero magnitude is 2^-128; every magnitude is below 2^127
  // (the largest is 2^127 - 2^87).
  static constexpr int32_t kMinExponent = -128;
  static constexpr int32_t kOverflowExponent = 127;
  static constexpr int kSignificandBits = 40;

  // Rounds x into the stored format, in this order:
  //  1. zero, or a magnitude below 2^-128, gives zero (the sign dropped); this
  //     looks at x itself, so a value just below 2^-128 is zero even where
  //     step 2 would have carried it up to 2^-128;
  //  2. the significand is cut to 40 bits and rounded up when the 41st bit
  //     is 1, the bits below it not looked at (ties away from zero); a carry
  //     out of the 40 bits makes it 1.0 and raises the exponent;
  //  3. a result of 2^127 or more gives nothing: the caller stops the program
  //     with code 205;
  //  4. otherwise the result keeps the sign of x.
  static std::optional<StoredReal> Round(const Extended& x);

  // The stored value, exactly: zero is Extended{}, and a nonzero value has
  // its low 24 significand bits clear.
  const Extended& value() const { return value_; }

  friend bool operator==(const StoredReal&, const StoredReal&) = default;

 private:
  explicit StoredReal(const Extended& v) : value_(v) {}
  Extended value_;
};

}  // namespace zim
