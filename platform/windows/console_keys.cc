// Console key events as key codes.
#include "platform/windows/console_keys.h"

#include "screen/cp866.h"
#include "screen/pc_keyboard.h"

namespace zim::windows {
namespace {

// The PC key of a virtual-key code, or -1 for a key that is not one.
int PcKeyOfVirtualKey(uint16_t virtual_key) {
  switch (virtual_key) {
    case kVkUp:
      return static_cast<int>(PcKey::kUp);
    case kVkDown:
      return static_cast<int>(PcKey::kDown);
    case kVkLeft:
      return static_cast<int>(PcKey::kLeft);
    case kVkRight:
      return static_cast<int>(PcKey::kRight);
    case kVkHome:
      return static_cast<int>(PcKey::kHome);
    case kVkEnd:
      return static_cast<int>(PcKey::kEnd);
    case kVkPrior:
      return static_cast<int>(PcKey::kPageUp);
    case kVkNext:
      return static_cast<int>(PcKey::kPageDown);
    case kVkInsert:
      return static_cast<int>(PcKey::kInsert);
    case kVkDelete:
      return static_cast<int>(PcKey::kDelete);
    default:
      if (virtual_key >= kVkF1 && virtual_key <= kVkF12) {
        return static_cast<int>(PcKey::kF1) + (virtual_key - kVkF1);
      }
      return -1;
  }
}

int Modifiers(uint32_t state) {
  int modifiers = 0;
  if (state & kShiftPressed) modifiers |= kShiftModifier;
  if (state & (kLeftCtrlPressed | kRightCtrlPressed)) modifiers |= kCtrlModifier;
  if (state & (kLeftAltPressed | kRightAltPressed)) modifiers |= kAltModifier;
  return modifiers;
}

// A character typed without Alt.
void AppendCharacter(char32_t ch, std::vector<Input>& out) {
  if (ch == 0x7F) {
    out.push_back(Input::Key(8));  // Ctrl-Backspace
  } else if (ch < 0x80) {
    out.push_back(Input::Key(static_cast<uint8_t>(ch)));
  } else if (const int code = TypedCharacterCode(ch); code >= 0) {
    out.push_back(Input::Key(code));
  }
}

void AppendScanCode(int scan, std::vector<Input>& out) {
  out.push_back(Input::Key(0));
  out.push_back(Input::Key(scan));
}

void AppendOnce(const ConsoleKeyEvent& event, std::vector<Input>& out) {
  const int modifiers = Modifiers(event.control_state);
  const bool ctrl = (modifiers & kCtrlModifier) != 0;
  const bool alt = (modifiers & kAltModifier) != 0 && !ctrl;  // Ctrl with Alt is AltGr
  char32_t ch = event.character;
  if (ch == 0) {
    switch (event.virtual_key) {
      case kVkBack:
        ch = 8;
        break;
      case kVkTab:
        ch = 9;
        break;
      case kVkReturn:
        ch = 13;
        break;
      case kVkEscape:
        ch = 27;
        break;
      default:
        break;
    }
  }

  if (const int key = PcKeyOfVirtualKey(event.virtual_key); key >= 0) {
    AppendScanCode(PcScanCode(static_cast<PcKey>(key), modifiers), out);
    return;
  }
  if (event.virtual_key == kVkTab && (modifiers & kShiftModifier) && !alt) {
    AppendScanCode(kShiftTabScanCode, out);
    return;
  }
  if (ctrl && (event.virtual_key == kVkSpace || (event.virtual_key == '2' && ch == 0))) {
    AppendScanCode(kCtrlSpaceScanCode, out);
    return;
  }
  if (alt) {
    // The key under the character: its Latin letter, or the virtual key of
    // a letter or digit when the console gives no character with Alt.
    uint8_t ascii = 0;
    if (ch != 0 && ch < 0x80) {
      ascii = static_cast<uint8_t>(ch);
    } else if (ch != 0) {
      ascii = LatinKeyOfCyrillic(ch);
    } else if ((event.virtual_key >= '0' && event.virtual_key <= '9') ||
               (event.virtual_key >= 'A' && event.virtual_key <= 'Z')) {
      ascii = static_cast<uint8_t>(event.virtual_key);
    }
    if (const int scan = AltScanCode(ascii); scan != 0) {
      AppendScanCode(scan, out);
      return;
    }
    if (ch == 0) return;
    out.push_back(Input::Key(27));
  }
  if (ch != 0) AppendCharacter(ch, out);
}

}  // namespace

void AppendKeyCodes(const ConsoleKeyEvent& event, std::vector<Input>& out) {
  if (!event.key_down) return;
  const int times = event.repeat_count > 0 ? event.repeat_count : 1;
  for (int i = 0; i < times; ++i) AppendOnce(event, out);
}

}  // namespace zim::windows
