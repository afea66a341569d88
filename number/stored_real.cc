// Rounding a working number into the stored format, step by step.
#include "number/stored_real.h"

namespace zim {

std::optional<StoredReal> StoredReal::Round(const Extended& x) {
  // Step 1, on x before any rounding: a normalised x lies in
  // [2^exponent, 2^(exponent + 1)), so it is below 2^-128 exactly when its
  // exponent is below -128.
  if (x.IsZero() || x.exponent < kMinExponent) return StoredReal();

  // Step 2: keep the leading 40 bits; the 41st alone decides rounding up.
  constexpr int kDropped = 64 - kSignificandBits;
  constexpr uint64_t kCarry = uint64_t{1} << kSignificandBits;
  uint64_t kept = x.significand >> kDropped;
  int64_t exponent = x.exponent;
  if (((x.significand >> (kDropped - 1)) & 1) != 0) {
    ++kept;
    if (kept == kCarry) {
      kept >>= 1;
      ++exponent;
    }
  }

  // Step 3.
  if (exponent >= kOverflowExponent) return std::nullopt;

  // Step 4.
  return StoredReal(Extended{x.negative, static_cast<int32_t>(exponent), kept << kDropped});
}

}  // namespace zim
