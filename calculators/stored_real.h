// The stored number format of every calculation field: base 2, a 40-bit
// significand and an 8-bit exponent, magnitudes from 2^-128 to just under
// 2^127, one zero. A value is rounded into it on every assignment.
#pragma once

#include <optional>

#include "console/extended.h"

namespace zim {

class StoredReal {
 public:
  StoredReal() = default;

  // Rounds x into the stored format: zero (sign dropped) below 2^-128; the
  // significand cut to 40 bits and rounded up on the 41st bit alone (ties
  // away from zero), a carry raising the exponent. Nothing when the result
  // is 2^127 or more: the caller stops the program with code 205.
  static std::optional<StoredReal> Round(const Extended& x);

  // The stored value, exactly.
  const Extended& value() const { return value_; }

 private:
  explicit StoredReal(const Extended& v) : value_(v) {}
  Extended value_;
};

}  // namespace zim
