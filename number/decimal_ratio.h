// Exact quotients of decimals: a product of decimals over a product of
// decimals, held unrounded, and rounded once when it is wanted as a double,
// as the number type or as leading digits. The parts that a design needs and
// the values typed on the command line go through here, so that no value is
// rounded twice on its way out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "number/decimal_input.h"
#include "number/extended.h"

namespace zim {

class DecimalRatio {
 public:
  // Zero.
  DecimalRatio() = default;
  // The decimal itself.
  explicit DecimalRatio(const DecimalValue& x);
  // The product of `numerator` over the product of `denominator`; no factor
  // of the denominator is zero.
  DecimalRatio(std::initializer_list<DecimalValue> numerator, std::initializer_list<DecimalValue> denominator);

  bool IsZero() const { return numerator_.empty(); }
  bool negative() const { return negative_; }

  // Times 10^shift, exactly.
  DecimalRatio Scaled(int64_t shift) const;

  // The nearest double (ties to even), rounded once: subnormal below
  // 2^-1022, zero below half the smallest subnormal, infinity beyond the
  // largest finite double.
  double ToDouble() const;

  // The nearest 64-bit-significand value (ties to even), of any magnitude
  // (the exponent clamped to the int32_t range, as every number function
  // clamps it).
  Extended ToExtended() const;

  // Both roundings, ToExtended() and ToDouble(), for the cost of one.
  struct Nearest {
    Extended extended;
    double value = 0;
  };
  Nearest ToNearest() const;

  // The first 18 significant digits, cut (not rounded): the magnitude lies
  // in [digits, digits + 1) * 10^(exponent - 17), digits from 10^17 to
  // 10^18 - 1; `exact` says whether it is digits * 10^(exponent - 17) itself.
  // Zero gives {0, 0, true}.
  struct Leading {
    uint64_t digits = 0;
    int64_t exponent = 0;  // the power of ten of the leading digit
    bool exact = true;
  };
  Leading LeadingDigits() const;

  // -1, 0 or 1 as this < x, this == x or this > x, exactly.
  int Compare(const DecimalValue& x) const;

 private:
  bool negative_ = false;
  std::vector<uint32_t> numerator_;    // little-endian limbs, empty for zero
  std::vector<uint32_t> denominator_;  // never zero
  int64_t exponent10_ = 0;             // the ratio times 10^exponent10_
};

// The exact sum and product of two decimals, in the form ReadDecimalWord
// gives them: digits without leading or trailing zeros, "" for zero.
DecimalValue DecimalSum(const DecimalValue& a, const DecimalValue& b);
DecimalValue DecimalProduct(const DecimalValue& a, const DecimalValue& b);

// Both roundings of a decimal of any magnitude: DecimalRatio(x).ToNearest(),
// without big integers for the short decimals that parts and frequencies are.
DecimalRatio::Nearest NearestOfDecimal(const DecimalValue& x);

// The nearest 64-bit-significand value to a decimal of any magnitude:
// DecimalRatio(x).ToExtended().
Extended ExtendedOfDecimal(const DecimalValue& x);

// The nearest double to a decimal: DecimalRatio(x).ToDouble().
double DoubleOfDecimal(const DecimalValue& x);

}  // namespace zim
