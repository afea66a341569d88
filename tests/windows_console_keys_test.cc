// The Windows console's key events, and piped bytes, as key codes.
#include <string>
#include <vector>

#include "ansi/pipe_input.h"
#include "gtest/gtest.h"
#include "platform/windows/console_keys.h"
#include "support/input_list.h"

namespace zim::windows {
namespace {

using zim_test::InputList;

InputList Codes(const ConsoleKeyEvent& event) {
  InputList out;
  AppendKeyCodes(event, out);
  return out;
}

ConsoleKeyEvent Key(uint16_t virtual_key, char16_t character, uint32_t state = 0) {
  return ConsoleKeyEvent{true, 1, virtual_key, character, state};
}

struct KeyCase {
  std::string name;
  ConsoleKeyEvent event;
  InputList codes;
};

TEST(ConsoleKeys, GiveTheCodesOfThePcKeyboard) {
  constexpr uint32_t kShift = kShiftPressed;
  constexpr uint32_t kCtrl = kLeftCtrlPressed;
  constexpr uint32_t kAlt = kLeftAltPressed;
  const KeyCase cases[] = {
      // Characters: their CP866 codes.
      {"latin small", Key('A', u'a'), {'a'}},
      {"latin capital", Key('A', u'A', kShift), {'A'}},
      {"digit", Key('5', u'5'), {'5'}},
      {"cyrillic capital", Key('A', u'Ф', kShift), {0x94}},
      {"cyrillic small", Key('A', u'ф'), {0xE4}},
      {"cyrillic yo", Key(0xC0, u'ё'), {0xF1}},
      {"enter", Key(kVkReturn, u'\r'), {13}},
      {"escape", Key(kVkEscape, 0x1B), {27}},
      {"backspace", Key(kVkBack, 0x08), {8}},
      {"ctrl-backspace", Key(kVkBack, 0x7F, kCtrl), {8}},
      {"tab", Key(kVkTab, u'\t'), {9}},
      {"ctrl-c", Key('C', 0x03, kCtrl), {3}},
      {"ctrl-z", Key('Z', 0x1A, kCtrl), {26}},
      // Consoles that leave out the character of these keys.
      {"escape without character", Key(kVkEscape, 0), {27}},
      {"enter without character", Key(kVkReturn, 0), {13}},
      {"backspace without character", Key(kVkBack, 0), {8}},
      // Outside the code page, or a control-range picture: nothing.
      {"euro sign", Key('E', u'€', kRightAltPressed | kLeftCtrlPressed), {}},
      {"control picture", Key(0, u'►'), {}},
      {"modifier alone", Key(0x10, 0, kShift), {}},
      // Keys without a character: 0 and the scan code, with its variants.
      {"up", Key(kVkUp, 0), {0, 0x48}},
      {"shift-up", Key(kVkUp, 0, kShift), {0, 0x48}},
      {"ctrl-left", Key(kVkLeft, 0, kCtrl), {0, 0x73}},
      {"alt-down", Key(kVkDown, 0, kAlt), {0, 0xA0}},
      {"home", Key(kVkHome, 0), {0, 0x47}},
      {"end", Key(kVkEnd, 0), {0, 0x4F}},
      {"page up", Key(kVkPrior, 0), {0, 0x49}},
      {"ctrl-page down", Key(kVkNext, 0, kRightCtrlPressed), {0, 0x76}},
      {"insert", Key(kVkInsert, 0), {0, 0x52}},
      {"delete", Key(kVkDelete, 0), {0, 0x53}},
      {"f1", Key(kVkF1, 0), {0, 0x3B}},
      {"shift-f1", Key(kVkF1, 0, kShift), {0, 0x54}},
      {"f7", Key(kVkF1 + 6, 0), {0, 0x41}},
      {"ctrl-f10", Key(kVkF1 + 9, 0, kCtrl), {0, 0x67}},
      {"alt-f4", Key(kVkF1 + 3, 0, kAlt), {0, 0x6B}},
      {"f12", Key(kVkF12, 0), {0, 0x86}},
      {"alt over ctrl", Key(kVkF12, 0, kCtrl | kRightAltPressed), {0, 0x8C}},
      {"shift-tab", Key(kVkTab, u'\t', kShift), {0, 0x0F}},
      {"ctrl-space", Key(kVkSpace, u' ', kCtrl), {0, 0x03}},
      {"ctrl-2", Key('2', 0, kCtrl | kShift), {0, 0x03}},
      // Alt with a key of the main block: 0 and its Alt scan code.
      {"alt-x", Key('X', u'x', kAlt), {0, 0x2D}},
      {"alt-capital-x", Key('X', u'X', kAlt | kShift), {0, 0x2D}},
      {"alt-1", Key('1', u'1', kAlt), {0, 0x78}},
      {"alt-enter", Key(kVkReturn, u'\r', kAlt), {0, 0x1C}},
      {"alt-tab", Key(kVkTab, u'\t', kAlt), {0, 0xA5}},
      {"alt-cyrillic ef is alt-a", Key(0, u'Ф', kAlt), {0, 0x1E}},
      {"alt without character", Key('Q', 0, kRightAltPressed), {0, 0x10}},
      {"alt-escape", Key(kVkEscape, 0x1B, kAlt), {27, 27}},
      // Ctrl with Alt is AltGr, which types characters.
      {"altgr character", Key('Q', u'@', kRightAltPressed | kLeftCtrlPressed), {'@'}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Codes(c.event), c.codes) << c.name;
  }
}

TEST(ConsoleKeys, CountOnlyPressesAsOftenAsTheyRepeat) {
  ConsoleKeyEvent release = Key('A', u'a');
  release.key_down = false;
  EXPECT_TRUE(Codes(release).empty());

  ConsoleKeyEvent repeated = Key('A', u'a');
  repeated.repeat_count = 3;
  EXPECT_EQ(Codes(repeated), (InputList{'a', 'a', 'a'}));
  repeated = Key(kVkDown, 0);
  repeated.repeat_count = 2;
  EXPECT_EQ(Codes(repeated), (InputList{0, 0x50, 0, 0x50}));
  repeated.repeat_count = 0;  // as one press
  EXPECT_EQ(Codes(repeated), (InputList{0, 0x50}));
}

// Piped input goes through PipeInput with its default, CP866; the line-end
// cases that tests/pipe_input_test.cc has as well (LF LF, CR CR LF) are left
// to it.
TEST(PipeInput, TakesPipedBytesAsTheyStandWithEitherLineEnd) {
  struct Case {
    std::string name;
    std::vector<std::string> chunks;  // as the reads deliver them
    InputList codes;
  };
  const Case cases[] = {
      {"bytes", {"a\xA4\x94\x03\x1B"}, {'a', 0xA4, 0x94, 3, 27}},
      {"lf", {"1\n2\n"}, {'1', 13, '2', 13}},
      {"cr lf", {"1\r\n2\r\n"}, {'1', 13, '2', 13}},
      {"cr alone", {"1\r2"}, {'1', 13, '2'}},
      {"cr lf across reads", {"1\r", "\n2"}, {'1', 13, '2'}},
      {"nul", {std::string("\0x", 2)}, {0, 'x'}},
  };
  for (const Case& c : cases) {
    PipeInput input;
    InputList codes;
    for (const std::string& chunk : c.chunks) {
      input.Feed(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size(), codes);
    }
    input.Finish(codes);
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

}  // namespace
}  // namespace zim::windows
