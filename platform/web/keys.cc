// Browser key events as PC key codes, following the terminal key decoder.
#include "platform/web/keys.h"

#include <initializer_list>

#include "screen/cp866.h"

namespace zim {
namespace {

constexpr int kEsc = 27;

std::vector<Input> Keys(std::initializer_list<int> codes) {
  std::vector<Input> keys;
  for (const int code : codes) keys.push_back(Input::Key(static_cast<uint8_t>(code)));
  return keys;
}

// The code of a character typed alone: printable ASCII as itself, any other
// character as its CP866 code. The control-range pictures of the code page
// are no keys (a pasted ► must not act as Ctrl-P), as in the key decoder.
std::vector<Input> CodesOfCharacter(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return Keys({static_cast<int>(ch)});
  const int code = TypedCharacterCode(ch);
  if (code >= 0) return Keys({code});
  return {};
}

// The ASCII key that a character lies on: itself, or the key of a Cyrillic
// letter in the Russian layout, or else the key the event names.
uint8_t KeyOf(const WebKeyEvent& event) {
  if (event.ch >= 0x20 && event.ch < 0x7F) return static_cast<uint8_t>(event.ch);
  const uint8_t cyrillic = LatinKeyOfCyrillic(event.ch);
  return cyrillic != 0 ? cyrillic : event.us_key;
}

// Ctrl with a character key, as the terminal sends it: the control byte of a
// letter, of [ and of ]; Ctrl-Space is 0 and 3; Ctrl-\ is the break key.
// Ctrl-Shift-C and Ctrl-Shift-V are left to the browser, which copies and
// pastes with them, as a terminal window does.
std::vector<Input> CodesOfCtrlCharacter(const WebKeyEvent& event) {
  if ((event.modifiers & kShiftModifier) != 0 && (event.us_key == 'c' || event.us_key == 'v')) return {};
  const uint8_t key = event.us_key != 0 ? event.us_key : KeyOf(event);
  const uint8_t typed = KeyOf(event);
  if (typed == '\\' || key == '\\') return {Input::Break()};
  std::vector<Input> codes;
  if ((typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z')) {
    codes = Keys({typed & 0x1F});
  } else if (typed == '[' || typed == ']') {
    codes = Keys({typed & 0x1F});
  } else if (typed == ' ' || key == ' ') {
    return Keys({0, kCtrlSpaceScanCode});
  } else {
    return {};
  }
  // Alt as well: the escape before the control byte, which has no Alt code.
  if (event.modifiers & kAltModifier) codes.insert(codes.begin(), Input::Key(kEsc));
  return codes;
}

// Alt with a character key: 0 and the Alt scan code of its key; a key
// without one gives Esc and then the character.
std::vector<Input> CodesOfAltCharacter(const WebKeyEvent& event) {
  const uint8_t key = event.us_key != 0 ? event.us_key : KeyOf(event);
  const int scan = key != 0 ? AltScanCode(key) : 0;
  if (scan != 0) return Keys({0, scan});
  std::vector<Input> codes = CodesOfCharacter(event.ch);
  if (codes.empty()) return {};
  codes.insert(codes.begin(), Input::Key(kEsc));
  return codes;
}

}  // namespace

std::vector<Input> CodesOfKeyEvent(const WebKeyEvent& event) {
  const int m = event.modifiers;
  const bool alt = (m & kAltModifier) != 0;
  const bool ctrl = (m & kCtrlModifier) != 0;
  const int index = static_cast<int>(event.key);
  if (index < kPcKeyCount) return Keys({0, PcScanCode(static_cast<PcKey>(index), m)});
  switch (event.key) {
    case WebKey::kEnter:
      return alt ? Keys({0, AltScanCode('\r')}) : Keys({'\r'});
    case WebKey::kBackspace:
      return alt ? Keys({0, AltScanCode('\b')}) : Keys({'\b'});
    case WebKey::kTab:
      if (m & kShiftModifier) return Keys({0, kShiftTabScanCode});
      return alt ? Keys({0, AltScanCode('\t')}) : Keys({'\t'});
    case WebKey::kEscape:
      return alt ? Keys({kEsc, kEsc}) : Keys({kEsc});
    case WebKey::kPause:
      // Ctrl-Break; Pause alone is no key of the program.
      return ctrl ? std::vector<Input>{Input::Break()} : std::vector<Input>{};
    case WebKey::kCharacter:
      if (ctrl) return CodesOfCtrlCharacter(event);
      if (alt) return CodesOfAltCharacter(event);
      return CodesOfCharacter(event.ch);
    default:
      return {};
  }
}

std::vector<Input> CodesOfPastedCharacter(char32_t ch) {
  switch (ch) {
    case '\r':
    case '\n':
      return Keys({'\r'});
    case '\t':
      return Keys({'\t'});
    default:
      return CodesOfCharacter(ch);
  }
}

}  // namespace zim
