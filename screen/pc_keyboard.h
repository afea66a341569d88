// The PC keyboard as the program knows it: the scan codes that keys without
// a character code deliver (after a 0), with their Shift, Ctrl and Alt
// variants, and the Alt codes of the main block. Every front end turns its
// own key events into these codes, so that a key gives the same codes on a
// terminal, in a console window and in a browser.
#pragma once

#include <cstdint>

namespace zim {

// The keys without a character code.
// clang-format off
enum class PcKey {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
};
// clang-format on
inline constexpr int kPcKeyCount = 22;

// Modifier bits (as in xterm's parameter, which is 1 + these bits).
inline constexpr int kShiftModifier = 1;
inline constexpr int kAltModifier = 2;
inline constexpr int kCtrlModifier = 4;
inline constexpr int kMetaModifier = 8;  // counted as Alt

// The scan code of `key` with `modifiers`: Alt takes precedence over Ctrl,
// Ctrl over Shift; Shift with a cursor key gives the plain code.
uint8_t PcScanCode(PcKey key, int modifiers);

inline constexpr uint8_t kShiftTabScanCode = 0x0F;
inline constexpr uint8_t kCtrlSpaceScanCode = 0x03;

// The Alt scan code of the key that types ASCII `c` (either case, shifted or
// not; Backspace, Enter and Tab included), or 0 for a key without one.
int AltScanCode(uint8_t c);

// The ASCII key under Cyrillic letter `ch` in the Russian layout, or 0.
uint8_t LatinKeyOfCyrillic(char32_t ch);

}  // namespace zim
