// The PC keyboard's scan codes.
#include "screen/pc_keyboard.h"

#include <array>

namespace zim {

namespace {

struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};

// The PC keyboard's codes; Shift with a cursor key gives the plain code.
constexpr std::array<ScanCodes, kPcKeyCount> kScanCodes = {{
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

}  // namespace

uint8_t PcScanCode(PcKey key, int modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<std::size_t>(key)];
  if (modifiers & (kAltModifier | kMetaModifier)) return codes.alt;
  if (modifiers & kCtrlModifier) return codes.ctrl;
  if (modifiers & kShiftModifier) return codes.shift;
  return codes.plain;
}

// The Alt scan code of the key that types ASCII `c` (either case, shifted or
// not), or 0 for a key without one.
int AltScanCode(uint8_t c) {
  struct Row {
    const char* plain;
    const char* shifted;
    int first;
  };
  static constexpr Row kRows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x78},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
  };
  for (const Row& row : kRows) {
    for (int i = 0; row.plain[i] != '\0'; ++i) {
      if (c == static_cast<uint8_t>(row.plain[i]) || c == static_cast<uint8_t>(row.shifted[i])) {
        return row.first + i;
      }
    }
  }
  switch (c) {
    case 0x7F:
    case 0x08:
      return 0x0E;  // Backspace
    case 0x0D:
      return 0x1C;  // Enter
    case 0x09:
      return 0xA5;  // Tab
    default:
      return 0;
  }
}

// The ASCII key under Cyrillic letter `ch` in the Russian layout, or 0.
uint8_t LatinKeyOfCyrillic(char32_t ch) {
  // а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я
  static constexpr char kKeys[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z";
  if (ch >= U'\u0430' && ch <= U'\u044F') return static_cast<uint8_t>(kKeys[ch - U'\u0430']);
  if (ch >= U'\u0410' && ch <= U'\u042F') return static_cast<uint8_t>(kKeys[ch - U'\u0410']);
  if (ch == U'\u0401' || ch == U'\u0451') return '`';  // Ё
  return 0;
}

}  // namespace zim
