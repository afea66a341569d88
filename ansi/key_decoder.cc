// The key decoder's state machine: one state per kind of unfinished input
// (escape, CSI, SS3, UTF-8), and the tables that turn a finished sequence
// into the key it names; the key's scan code comes from the PC keyboard's
// table (screen/pc_keyboard.h).
#include "ansi/key_decoder.h"

#include <array>
#include <optional>

#include "screen/cp866.h"
#include "screen/pc_keyboard.h"

namespace zim {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr std::size_t kMaxParameters = 16;

// ---------------------------------------------------------------------------
// Keys without a character code
// ---------------------------------------------------------------------------

// The keys by their number, as the sequence tables hold them.
constexpr int KeyNumber(PcKey key) {
  return static_cast<int>(key);
}
constexpr int kUp = KeyNumber(PcKey::kUp), kDown = KeyNumber(PcKey::kDown), kLeft = KeyNumber(PcKey::kLeft),
              kRight = KeyNumber(PcKey::kRight), kHome = KeyNumber(PcKey::kHome), kEnd = KeyNumber(PcKey::kEnd),
              kPageUp = KeyNumber(PcKey::kPageUp), kPageDown = KeyNumber(PcKey::kPageDown),
              kInsert = KeyNumber(PcKey::kInsert), kDelete = KeyNumber(PcKey::kDelete);
constexpr int kF1 = KeyNumber(PcKey::kF1), kF2 = KeyNumber(PcKey::kF2), kF3 = KeyNumber(PcKey::kF3),
              kF4 = KeyNumber(PcKey::kF4), kF5 = KeyNumber(PcKey::kF5), kF6 = KeyNumber(PcKey::kF6),
              kF7 = KeyNumber(PcKey::kF7), kF8 = KeyNumber(PcKey::kF8), kF9 = KeyNumber(PcKey::kF9),
              kF10 = KeyNumber(PcKey::kF10), kF11 = KeyNumber(PcKey::kF11), kF12 = KeyNumber(PcKey::kF12);

constexpr int kShift = kShiftModifier;
constexpr int kAlt = kAltModifier;
constexpr int kCtrl = kCtrlModifier;

// The key of "CSI n ~" (VT220 numbering). The VT220's F13-F20 are Shift-F3
// to Shift-F10, as terminals send them (Shift-F1 and Shift-F2 come as F11
// and F12 there).
struct TildeKey {
  int key;  // -1: the number names no key
  bool shifted;
};
constexpr TildeKey kNone = {-1, false};
// clang-format off
constexpr std::array<TildeKey, 35> kTildeKeys = {{
    kNone,          {kHome, false}, {kInsert, false}, {kDelete, false}, {kEnd, false},  // 0-4
    {kPageUp, false}, {kPageDown, false}, {kHome, false}, {kEnd, false}, kNone,       // 5-9
    kNone,          {kF1, false},   {kF2, false},     {kF3, false},     {kF4, false},   // 10-14
    {kF5, false},   kNone,          {kF6, false},     {kF7, false},     {kF8, false},   // 15-19
    {kF9, false},   {kF10, false},  kNone,            {kF11, false},    {kF12, false},  // 20-24
    {kF3, true},    {kF4, true},    kNone,            {kF5, true},      {kF6, true},    // 25-29
    kNone,          {kF7, true},    {kF8, true},      {kF9, true},      {kF10, true},   // 30-34
}};
// clang-format on

// The key of a final letter in "CSI [1;m] X" and "SS3 X"; -1 for none.
int KeyOfFinalLetter(uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return -1;
  }
}

// Parses "n;n;..." (empty fields are 0); nothing if another byte stands in it.
std::optional<std::vector<int>> ParseParameters(const std::string& text) {
  std::vector<int> values;
  if (text.empty()) return values;
  values.push_back(0);
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (values.back() < 10000) values.back() = values.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// xterm's modifier parameter m (1 + bits) as our bits.
int ModifierBits(int m) {
  return m >= 2 && m <= 16 ? m - 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Feeding
// ---------------------------------------------------------------------------

void KeyDecoder::Reset() {
  Abandon();
}

void KeyDecoder::Abandon() {
  state_ = State::kGround;
  alt_ = false;
  pending_.clear();
  overlong_ = false;
  utf8_ = Utf8Decoder();
}

void KeyDecoder::Feed(uint8_t byte, std::vector<Input>& out) {
  switch (state_) {
    case State::kGround:
      FeedGround(byte, out);
      return;
    case State::kEscape:
      FeedEscape(byte, out);
      return;
    case State::kUtf8:
      FeedUtf8(byte, out);
      return;
    case State::kCsi:
    case State::kSs3:
      if (byte == '[' && state_ == State::kCsi && pending_.empty() && !overlong_) {
        state_ = State::kLinuxFKey;
      } else if (byte >= 0x20 && byte <= 0x3F && byte != '$') {
        // Parameter and intermediate bytes. ('$' ends rxvt's Shift forms.)
        if (pending_.size() < kMaxParameters) {
          pending_ += static_cast<char>(byte);
        } else {
          overlong_ = true;
        }
      } else if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
        if (state_ == State::kCsi) {
          FinishCsi(byte, out);
        } else {
          FinishSs3(byte, out);
        }
      } else if (state_ == State::kSs3 && pending_.empty() && !alt_) {
        // "ESC O" and then something that no sequence holds: that was Alt-O.
        Abandon();
        EmitAltKey('O', out);
        Feed(byte, out);
      } else {
        // A byte that no sequence holds ends it unfinished; the byte itself
        // is a key of its own.
        Abandon();
        Feed(byte, out);
      }
      return;
    case State::kLinuxFKey: {
      const bool alt = alt_;
      Abandon();
      if (byte >= 'A' && byte <= 'E') {
        EmitKey(kF1 + (byte - 'A'), alt ? kAlt : 0, out);
      } else if (byte < 0x20 || byte > 0x7E) {
        Feed(byte, out);  // not part of any sequence: a key of its own
      }
      // Other bytes end an unknown sequence, which is dropped.
      return;
    }
  }
}

void KeyDecoder::FeedGround(uint8_t byte, std::vector<Input>& out) {
  if (quit_char_ >= 0 && byte == quit_char_) {
    out.push_back(Input::Break());
  } else if (byte == kEsc) {
    state_ = State::kEscape;
    alt_ = false;
  } else if (byte == 0x7F || byte == 0x08) {
    out.push_back(Input::Key(8));
  } else if (byte == 0x00) {
    out.push_back(Input::Key(0));
    out.push_back(Input::Key(kCtrlSpaceScanCode));
  } else if (byte < 0x80) {
    out.push_back(Input::Key(byte));
  } else if (IsSingleByte(charset_)) {
    EmitCharacter(CharacterOfByte(charset_, byte), out);
  } else if (utf8_.Feed(byte) == Utf8Decoder::Result::kMore) {
    state_ = State::kUtf8;
  }
  // Any other byte cannot start a UTF-8 character and is dropped.
}

void KeyDecoder::FeedEscape(uint8_t byte, std::vector<Input>& out) {
  if (byte == '[') {
    state_ = State::kCsi;
    pending_.clear();
    return;
  }
  if (byte == 'O') {
    state_ = State::kSs3;
    pending_.clear();
    return;
  }
  if (alt_) {
    // ESC ESC and then no sequence: the first escape was the Esc key.
    out.push_back(Input::Key(27));
    alt_ = false;
    FeedEscape(byte, out);
    return;
  }
  if (byte == kEsc) {
    alt_ = true;
    return;
  }
  if (byte >= 0x80 && IsSingleByte(charset_)) {
    state_ = State::kGround;
    EmitAltCharacter(CharacterOfByte(charset_, byte), out);
    return;
  }
  if (byte >= 0x80 && utf8_.Feed(byte) == Utf8Decoder::Result::kMore) {
    state_ = State::kUtf8;
    alt_ = true;
    return;
  }
  state_ = State::kGround;
  if (byte >= 0x80) {
    out.push_back(Input::Key(27));  // the escape stands; the stray byte is dropped
  } else if (quit_char_ >= 0 && byte == quit_char_) {
    out.push_back(Input::Key(27));
    out.push_back(Input::Break());
  } else {
    EmitAltKey(byte, out);
  }
}

void KeyDecoder::FeedUtf8(uint8_t byte, std::vector<Input>& out) {
  const Utf8Decoder::Result result = utf8_.Feed(byte);
  if (result == Utf8Decoder::Result::kMore) return;
  const bool alt = alt_;
  const char32_t ch = utf8_.character();
  Abandon();
  if (result == Utf8Decoder::Result::kInvalid) {
    // Not UTF-8: the character in hand is dropped, the byte starts afresh.
    if (alt) out.push_back(Input::Key(27));
    Feed(byte, out);
  } else if (alt) {
    EmitAltCharacter(ch, out);
  } else {
    EmitCharacter(ch, out);
  }
}

void KeyDecoder::EmitAltCharacter(char32_t ch, std::vector<Input>& out) {
  const uint8_t key = LatinKeyOfCyrillic(ch);
  if (key != 0) {
    EmitAltKey(key, out);
    return;
  }
  out.push_back(Input::Key(27));
  EmitCharacter(ch, out);
}

void KeyDecoder::Timeout(std::vector<Input>& out) {
  const State state = state_;
  const bool alt = alt_;
  const bool bare = pending_.empty() && !overlong_;
  Abandon();
  switch (state) {
    case State::kGround:
      return;
    case State::kEscape:
      out.push_back(Input::Key(27));
      if (alt) out.push_back(Input::Key(27));
      return;
    case State::kCsi:
    case State::kSs3:
      if (bare) {
        if (alt) out.push_back(Input::Key(27));
        EmitAltKey(state == State::kCsi ? '[' : 'O', out);
      }
      return;
    case State::kUtf8:
      if (alt) out.push_back(Input::Key(27));
      return;
    case State::kLinuxFKey:
      return;
  }
}

// ---------------------------------------------------------------------------
// Finished sequences
// ---------------------------------------------------------------------------

void KeyDecoder::FinishCsi(uint8_t final_byte, std::vector<Input>& out) {
  const bool alt = alt_;
  const bool overlong = overlong_;
  const auto params = ParseParameters(pending_);
  Abandon();
  if (overlong || !params) return;
  const std::vector<int>& p = *params;
  int modifiers = alt ? kAlt : 0;

  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    if (p.empty()) return;
    if (p[0] < 0 || p[0] >= static_cast<int>(kTildeKeys.size())) return;
    const TildeKey* key = &kTildeKeys[static_cast<std::size_t>(p[0])];
    if (key->key < 0) return;
    if (final_byte == '~' && p.size() >= 2) modifiers |= ModifierBits(p[1]);
    if (final_byte == '^' || final_byte == '@') modifiers |= kCtrl;   // rxvt's Ctrl forms
    if (final_byte == '$' || final_byte == '@') modifiers |= kShift;  // rxvt's Shift forms
    if (key->shifted) modifiers |= kShift;
    EmitKey(key->key, modifiers, out);
    return;
  }
  if (final_byte == 'Z' && p.size() <= 1) {  // Shift-Tab
    out.push_back(Input::Key(0));
    out.push_back(Input::Key(kShiftTabScanCode));
    return;
  }
  if (final_byte >= 'a' && final_byte <= 'd' && p.empty()) {  // rxvt's Shift-arrows
    EmitKey(KeyOfFinalLetter(static_cast<uint8_t>(final_byte - 'a' + 'A')), modifiers | kShift, out);
    return;
  }
  const int key = KeyOfFinalLetter(final_byte);
  if (key < 0 || p.size() > 2) return;
  // "CSI X", "CSI 1;m X", and the older "CSI m X".
  if (p.size() == 2) modifiers |= ModifierBits(p[1]);
  if (p.size() == 1) modifiers |= ModifierBits(p[0]);
  EmitKey(key, modifiers, out);
}

void KeyDecoder::FinishSs3(uint8_t final_byte, std::vector<Input>& out) {
  const bool alt = alt_;
  const bool overlong = overlong_;
  const auto params = ParseParameters(pending_);
  Abandon();
  if (overlong || !params || params->size() > 2) return;
  int modifiers = alt ? kAlt : 0;
  // "SS3 X", and "SS3 m X" as some terminals send it with modifiers.
  if (!params->empty()) modifiers |= ModifierBits(params->back());
  if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt's Ctrl-arrows
    EmitKey(KeyOfFinalLetter(static_cast<uint8_t>(final_byte - 'a' + 'A')), modifiers | kCtrl, out);
    return;
  }
  const int key = KeyOfFinalLetter(final_byte);
  if (key >= 0) EmitKey(key, modifiers, out);
}

void KeyDecoder::EmitKey(int key, int modifiers, std::vector<Input>& out) {
  out.push_back(Input::Key(0));
  out.push_back(Input::Key(PcScanCode(static_cast<PcKey>(key), modifiers)));
}

void KeyDecoder::EmitAltKey(uint8_t ascii, std::vector<Input>& out) {
  const int scan = AltScanCode(ascii);
  if (scan != 0) {
    out.push_back(Input::Key(0));
    out.push_back(Input::Key(scan));
  } else {
    // No Alt code for this key: Esc, then the key itself.
    out.push_back(Input::Key(27));
    FeedGround(ascii, out);
  }
}

void KeyDecoder::EmitCharacter(char32_t ch, std::vector<Input>& out) {
  const int code = TypedCharacterCode(ch);
  if (code >= 0) out.push_back(Input::Key(code));
}

}  // namespace zim
