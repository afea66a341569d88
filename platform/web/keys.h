// Browser key events as the PC keyboard's codes: what a keydown (or a pasted
// character) gives the core, the same codes that the terminal program's key
// decoder delivers for the same key. No I/O and no browser interface: the
// page's script names the key and hands in its parts as numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/input.h"
#include "screen/pc_keyboard.h"

namespace zim {

// The keys a keydown names. The first kPcKeyCount are the PC keys without a
// character code, in PcKey order; kCharacter is a key that types `ch`.
enum class WebKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kEnter,
  kBackspace,
  kTab,
  kEscape,
  kPause,
  kCharacter,
};

// One keydown: the key, the character it types (kCharacter), the ASCII
// character of the same key on the US layout (0 when unknown; for Alt and
// Ctrl with another layout), and the modifiers (kShiftModifier,
// kAltModifier, kCtrlModifier). AltGr is no modifier here: the character it
// types is the key.
struct WebKeyEvent {
  WebKey key = WebKey::kCharacter;
  char32_t ch = 0;
  uint8_t us_key = 0;
  int modifiers = 0;
};

// The inputs of one keydown: its key codes, or the break key (Ctrl-Break,
// and Ctrl-\ as on a terminal); empty when the key is none of the program's
// and is left to the browser.
std::vector<Input> CodesOfKeyEvent(const WebKeyEvent& event);

// The key codes of one pasted character (line ends as Enter).
std::vector<Input> CodesOfPastedCharacter(char32_t ch);

}  // namespace zim
