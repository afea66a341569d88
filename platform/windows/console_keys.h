// The Windows console's input as the program's key codes, without any
// Windows header, so that the translation is tested on every platform.
//
// A key event (the fields of the console's key event record) gives:
//  - for a key with a character, its CP866 code: Latin and Cyrillic letters
//    in both cases, digits, punctuation; Enter 13, Esc 27, Backspace 8, Tab 9,
//    Ctrl with a letter its control code (Ctrl-C 3); a character outside the
//    code page, and the pictures of the code page's control range, nothing;
//  - for a key without one (cursor, editing and function keys), 0 and then
//    its PC scan code with the Shift, Ctrl and Alt variants of the PC
//    keyboard; Shift-Tab 0 then 0x0F, Ctrl-Space and Ctrl-2 0 then 3;
//  - with Alt (and no Ctrl: Ctrl with Alt is AltGr, which types characters),
//    0 and the Alt scan code of the key; a Cyrillic letter counts as the key
//    it sits on in the Russian layout. A key whose Alt variant has no code
//    gives 27 and then its character, as a terminal's Alt does.
// Only key presses count, each as many times as the event repeats it; the
// modifier keys alone give nothing. Backspace, Tab, Enter and Esc give their
// codes also when the event carries no character for them.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/input.h"

namespace zim::windows {

// The console's control-key state bits.
inline constexpr uint32_t kRightAltPressed = 0x0001;
inline constexpr uint32_t kLeftAltPressed = 0x0002;
inline constexpr uint32_t kRightCtrlPressed = 0x0004;
inline constexpr uint32_t kLeftCtrlPressed = 0x0008;
inline constexpr uint32_t kShiftPressed = 0x0010;

// Virtual-key codes: the keys that have no character, and those whose
// character some consoles leave out (Backspace, Tab, Enter, Esc).
inline constexpr uint16_t kVkBack = 0x08;
inline constexpr uint16_t kVkTab = 0x09;
inline constexpr uint16_t kVkReturn = 0x0D;
inline constexpr uint16_t kVkEscape = 0x1B;
inline constexpr uint16_t kVkSpace = 0x20;
inline constexpr uint16_t kVkPrior = 0x21;
inline constexpr uint16_t kVkNext = 0x22;
inline constexpr uint16_t kVkEnd = 0x23;
inline constexpr uint16_t kVkHome = 0x24;
inline constexpr uint16_t kVkLeft = 0x25;
inline constexpr uint16_t kVkUp = 0x26;
inline constexpr uint16_t kVkRight = 0x27;
inline constexpr uint16_t kVkDown = 0x28;
inline constexpr uint16_t kVkInsert = 0x2D;
inline constexpr uint16_t kVkDelete = 0x2E;
inline constexpr uint16_t kVkF1 = 0x70;
inline constexpr uint16_t kVkF12 = 0x7B;

// One key event record.
struct ConsoleKeyEvent {
  bool key_down = true;
  uint16_t repeat_count = 1;
  uint16_t virtual_key = 0;
  char16_t character = 0;  // UTF-16 unit; 0 for a key without a character
  uint32_t control_state = 0;
};

// Appends the key codes of `event` to `out`.
void AppendKeyCodes(const ConsoleKeyEvent& event, std::vector<Input>& out);

}  // namespace zim::windows
