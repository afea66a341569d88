// The command letters: each is accepted in exactly four codes, the Latin
// lower- and upper-case letter and the Cyrillic letter on the same key of the
// Russian layout, upper and lower case, in CP866. No other translation.
#pragma once

#include <array>
#include <cstdint>

namespace zim {

struct CommandLetter {
  std::array<uint8_t, 4> codes;  // Latin lower, Latin upper, Cyrillic upper, Cyrillic lower

  bool Matches(uint8_t code) const {
    return code == codes[0] || code == codes[1] || code == codes[2] || code == codes[3];
  }
};

inline constexpr CommandLetter kLetterT{{0x74, 0x54, 0x85, 0xA5}};  // t T Е е: multiplier table
inline constexpr CommandLetter kLetterL{{0x6C, 0x4C, 0x84, 0xA4}};  // l L Д д: logic gates
inline constexpr CommandLetter kLetterS{{0x73, 0x53, 0x9B, 0xEB}};  // s S Ы ы: multivibrator
inline constexpr CommandLetter kLetterN{{0x6E, 0x4E, 0x92, 0xE2}};  // n N Т т: NE555
inline constexpr CommandLetter kLetterA{{0x61, 0x41, 0x94, 0xE4}};  // a A Ф ф: NAND gates
inline constexpr CommandLetter kLetterB{{0x62, 0x42, 0x88, 0xA8}};  // b B И и: NOR gates
inline constexpr CommandLetter kLetterC{{0x63, 0x43, 0x91, 0xE1}};  // c C С с: inverters
inline constexpr CommandLetter kLetterY{{0x79, 0x59, 0x8D, 0xAD}};  // y Y Н н: back to the menu

inline constexpr uint8_t kEnterCode = 0x0D;

}  // namespace zim
