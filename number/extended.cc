// Machine integers into the number type.
#include "number/extended.h"

#include <bit>

namespace zim {

Extended ExtendedFromInt(int64_t value) {
  if (value == 0) return {};
  const bool negative = value < 0;
  // The magnitude as unsigned, so that INT64_MIN needs no special case.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int zeros = std::countl_zero(magnitude);
  return {negative, 63 - zeros, magnitude << zeros};
}

}  // namespace zim
