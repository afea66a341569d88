// The browser page's keys: each key event must give the codes that the
// terminal key decoder gives for the bytes a terminal sends for the same key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/key_decoder.h"
#include "platform/web/keys.h"
#include "support/input_list.h"

namespace zim {
namespace {

using zim_test::InputList;

constexpr int kShift = kShiftModifier;
constexpr int kAlt = kAltModifier;
constexpr int kCtrl = kCtrlModifier;

WebKeyEvent Named(WebKey key, int modifiers = 0) {
  return {key, 0, 0, modifiers};
}
WebKeyEvent Char(char32_t ch, uint8_t us_key = 0, int modifiers = 0) {
  return {WebKey::kCharacter, ch, us_key, modifiers};
}

// The decoder's inputs for `bytes`.
std::vector<Input> Decoded(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<Input> inputs;
  for (const char c : bytes) decoder.Feed(static_cast<uint8_t>(c), inputs);
  decoder.Timeout(inputs);
  return inputs;
}

struct TerminalCase {
  const char* what;
  WebKeyEvent event;
  std::string bytes;  // what a terminal sends for the key
};

TEST(WebKeysTest, EveryKeyGivesWhatTheTerminalDecoderGives) {
  const std::vector<TerminalCase> cases = {
      // Characters, Latin and Cyrillic, both cases.
      {"a", Char(U'a', 'a'), "a"},
      {"Shift-Z", Char(U'Z', 'z', kShift), "Z"},
      {"5", Char(U'5', '5'), "5"},
      {"Space", Char(U' ', ' '), " "},
      {"ф", Char(U'ф', 'a'), "ф"},
      {"Ф", Char(U'Ф', 'a', kShift), "Ф"},
      {"ё", Char(U'ё', '`'), "ё"},
      {"№", Char(U'№', '3', kShift), "№"},
      {"a character outside the code page", Char(U'€'), "€"},
      {"a picture of the control range", Char(U'☺'), "☺"},
      // Keys with a code of their own.
      {"Enter", Named(WebKey::kEnter), "\r"},
      {"Backspace", Named(WebKey::kBackspace), "\x7f"},
      {"Tab", Named(WebKey::kTab), "\t"},
      {"Shift-Tab", Named(WebKey::kTab, kShift), "\x1b[Z"},
      {"Escape", Named(WebKey::kEscape), "\x1b"},
      // Ctrl: the control bytes, the ordinary Ctrl-C, Ctrl-Space, the break key.
      {"Ctrl-C", Char(U'c', 'c', kCtrl), "\x03"},
      {"Ctrl-Shift-A", Char(U'A', 'a', kCtrl | kShift), "\x01"},
      {"Ctrl-Z", Char(U'z', 'z', kCtrl), "\x1a"},
      {"Ctrl-ф, the A key", Char(U'ф', 'a', kCtrl), "\x01"},
      {"Ctrl-[", Char(U'[', '[', kCtrl), "\x1b"},
      {"Ctrl-]", Char(U']', ']', kCtrl), "\x1d"},
      {"Ctrl-Space", Char(U' ', ' ', kCtrl), std::string(1, '\0')},
      {"Ctrl-\\", Char(U'\\', '\\', kCtrl), "\x1c"},
      {"Ctrl-х, the [ key", Char(U'х', '[', kCtrl), "\x1b"},
      {"Ctrl-Alt-A", Char(U'a', 'a', kCtrl | kAlt), "\x1b\x01"},
      // Keys without a character code, with their modifiers.
      {"Up", Named(WebKey::kUp), "\x1b[A"},
      {"Shift-Up", Named(WebKey::kUp, kShift), "\x1b[1;2A"},
      {"Ctrl-Up", Named(WebKey::kUp, kCtrl), "\x1b[1;5A"},
      {"Alt-Up", Named(WebKey::kUp, kAlt), "\x1b[1;3A"},
      {"Left", Named(WebKey::kLeft), "\x1b[D"},
      {"Ctrl-Right", Named(WebKey::kRight, kCtrl), "\x1b[1;5C"},
      {"Home", Named(WebKey::kHome), "\x1b[H"},
      {"End", Named(WebKey::kEnd), "\x1b[F"},
      {"PgUp", Named(WebKey::kPageUp), "\x1b[5~"},
      {"Ctrl-PgDn", Named(WebKey::kPageDown, kCtrl), "\x1b[6;5~"},
      {"Insert", Named(WebKey::kInsert), "\x1b[2~"},
      {"Delete", Named(WebKey::kDelete), "\x1b[3~"},
      {"F1", Named(WebKey::kF1), "\x1bOP"},
      {"Shift-F1", Named(WebKey::kF1, kShift), "\x1b[1;2P"},
      {"F5", Named(WebKey::kF5), "\x1b[15~"},
      {"Shift-F6", Named(WebKey::kF6, kShift), "\x1b[17;2~"},
      {"Ctrl-F7", Named(WebKey::kF7, kCtrl), "\x1b[18;5~"},
      {"Alt-F10", Named(WebKey::kF10, kAlt), "\x1b[21;3~"},
      {"F11", Named(WebKey::kF11), "\x1b[23~"},
      {"Ctrl-Alt-F12", Named(WebKey::kF12, kCtrl | kAlt), "\x1b[24;7~"},
      // Alt with a key of the main block.
      {"Alt-a", Char(U'a', 'a', kAlt),
       "\x1b"
       "a"},
      {"Alt-Shift-1", Char(U'!', '1', kAlt | kShift), "\x1b!"},
      {"Alt-ф", Char(U'ф', 'a', kAlt), "\x1bф"},
      {"Alt-Enter", Named(WebKey::kEnter, kAlt), "\x1b\r"},
      {"Alt-Backspace", Named(WebKey::kBackspace, kAlt), "\x1b\x7f"},
      {"Alt-Tab", Named(WebKey::kTab, kAlt), "\x1b\t"},
      {"Alt-Space, a key without an Alt code", Char(U' ', ' ', kAlt), "\x1b "},
      {"Alt-Escape", Named(WebKey::kEscape, kAlt), "\x1b\x1b"},
  };
  for (const TerminalCase& c : cases) {
    EXPECT_EQ(CodesOfKeyEvent(c.event), Decoded(c.bytes)) << c.what;
  }
}

struct PageCase {
  const char* what;
  WebKeyEvent event;
  InputList codes;
};

// Keys that a terminal does not pass on as bytes.
TEST(WebKeysTest, CtrlBreakIsTheBreakKeyAndOtherKeysAreLeftToTheBrowser) {
  const std::vector<PageCase> cases = {
      {"Ctrl-Break", Named(WebKey::kPause, kCtrl), {Input::Break()}},
      {"Pause alone", Named(WebKey::kPause), {}},
      {"Ctrl-+ (the browser's zoom)", Char(U'+', '=', kCtrl | kShift), {}},
      {"Ctrl-1", Char(U'1', '1', kCtrl), {}},
      {"Ctrl-Shift-C (copy)", Char(U'C', 'c', kCtrl | kShift), {}},
      {"Ctrl-Shift-V (paste), in the Russian layout", Char(U'М', 'v', kCtrl | kShift), {}},
  };
  for (const PageCase& c : cases) {
    EXPECT_EQ(CodesOfKeyEvent(c.event), c.codes) << c.what;
  }
}

TEST(WebKeysTest, PastedTextIsTypedWithLineEndsAsEnter) {
  const std::vector<std::pair<char32_t, InputList>> cases = {
      {U'\n', {13}}, {U'\r', {13}}, {U'\t', {9}}, {U'x', {'x'}}, {U'д', {0xA4}}, {U'►', {}}, {U'\x01', {}}, {U'€', {}},
  };
  for (const auto& [ch, codes] : cases) {
    EXPECT_EQ(CodesOfPastedCharacter(ch), codes) << static_cast<int>(ch);
  }
}

}  // namespace
}  // namespace zim
