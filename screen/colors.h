// The sixteen colours of the PC text palette, by their standard numbers:
// 0 to 15 as text colours, 0 to 7 as backgrounds.
#pragma once

#include <cstdint>

namespace zim {

enum class PcColor : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

}  // namespace zim
